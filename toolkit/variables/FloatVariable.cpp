/*
 * Registers the float asset and adds to its value in place.
 */
#include "toolkit/variables/FloatVariable.h"

#include "engine/scene/Reflection.h"

namespace toolkit {

ENGINE_REGISTER(FloatVariable, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Variables.FloatVariable") {
    t.Base<Variable>();
    t.Field("_value", &FloatVariable::_value);
}

void FloatVariable::ApplyChange(float amount) {
    if (_manualMode) return;
    // Subscribers are told even when amount is 0.
    _value += amount;
    OnUpdate.Invoke();
}

}  // namespace toolkit
