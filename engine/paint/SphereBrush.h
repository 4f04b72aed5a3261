#pragma once
#include "engine/core/Math.h"

namespace engine {

enum class BrushMode {
    Uncover,  // brings back the texture's base picture under the brush
    Blend,    // lays the brush colour over what is there (source over)
};

// A round brush, measured in the texture's pixels. Inside radius * hardness it acts fully;
// from there to the radius its strength falls off linearly to nothing. The colour's alpha
// scales the strength in both modes.
struct SphereBrush {
    BrushMode mode = BrushMode::Blend;
    Color color = Color::White();
    float radius = 8;
    float hardness = 1;  // 0..1
};

}  // namespace engine
