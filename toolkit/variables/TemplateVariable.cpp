/*
 * Registers the template asset, with its value as a field beside those of Variable.
 */
#include "toolkit/variables/TemplateVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(TemplateVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.TemplateVariable") {
    t.Base<Variable>();
    t.Field("_value", &TemplateVariable::_value);
}

}  // namespace toolkit
