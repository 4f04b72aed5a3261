/*
 * Registers the string asset, with its value as a field beside those of Variable.
 */
#include "toolkit/variables/StringVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(StringVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.StringVariable") {
    t.Base<Variable>();
    t.Field("_value", &StringVariable::_value);
}

}  // namespace toolkit
