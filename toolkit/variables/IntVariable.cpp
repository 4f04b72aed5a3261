/*
 * Registers the int asset and adds to its value in place.
 */
#include "toolkit/variables/IntVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(IntVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.IntVariable") {
    t.Base<Variable>();
    t.Field("_value", &IntVariable::_value);
}

void IntVariable::ApplyChange(int amount) {
    if (_manualMode) return;
    // The sum must fit an int, since signed overflow is undefined.
    _value += amount;
    OnUpdate.Invoke();
}

}  // namespace toolkit
