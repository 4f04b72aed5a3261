#pragma once

#include "toolkit/variables/Variable.h"

namespace toolkit {

class FloatVariable : public ValueVariable<float, FloatVariable> {
    ENGINE_REFLECT(FloatVariable);

public:
    // Adds amount to the value, unless the author set manual mode.
    void ApplyChange(float amount);
    void ApplyChange(const FloatVariable& other) { ApplyChange(other._value); }
};

}  // namespace toolkit
