/*
 * Registers the colour asset, with its value as a field beside those of Variable.
 */
#include "toolkit/variables/ColorVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(ColorVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.ColorVariable") {
    t.Base<Variable>();
    t.Field("_value", &ColorVariable::_value);
}

}  // namespace toolkit
