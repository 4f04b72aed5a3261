#pragma once
#include "engine/scene/Reflect.h"

namespace engine {

enum class Axis { Horizontal = 0, Vertical = 1 };

enum class RectEdge { Left, Right, Top, Bottom };

// Where children sit inside the space a layout gives them.
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// Insets of a layout's content from its rectangle, in canvas units.
struct Padding {
    ENGINE_REFLECT(Padding);
    float left = 0, right = 0, top = 0, bottom = 0;
    float Horizontal() const { return left + right; }
    float Vertical() const { return top + bottom; }
    bool operator==(const Padding& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};

}  // namespace engine
