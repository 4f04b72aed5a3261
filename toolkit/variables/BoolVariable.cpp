/*
 * Registers the bool asset, with its value as a field beside those of Variable.
 */
#include "toolkit/variables/BoolVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(BoolVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.BoolVariable") {
    t.Base<Variable>();
    t.Field("_value", &BoolVariable::_value);
}

}  // namespace toolkit
