#pragma once

#include "toolkit/variables/Variable.h"

namespace toolkit {

class IntVariable : public ValueVariable<int, IntVariable> {
    ENGINE_REFLECT(IntVariable);

public:
    // Adds amount to the value, unless the author set manual mode.
    void ApplyChange(int amount);
    void ApplyChange(const IntVariable& other) { ApplyChange(other._value); }
};

}  // namespace toolkit
