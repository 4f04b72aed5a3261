#pragma once
#include "engine/core/Math.h"
#include "toolkit/variables/Variable.h"

namespace toolkit {

class ColorVariable : public ValueVariable<engine::Color, ColorVariable> {
    ENGINE_REFLECT(ColorVariable);

public:
    // Transparent black, not the engine's white default.
    ColorVariable() { _value = engine::Color(0, 0, 0, 0); }
};

}  // namespace toolkit
