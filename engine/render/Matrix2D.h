#pragma once
#include <optional>

#include "engine/core/Math.h"

namespace engine {

class Transform;

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty). Drawing works in these, from a
// picture's unit square to the world and from the world to the screen.
struct Matrix2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr Matrix2D Identity() { return {}; }
    static constexpr Matrix2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static constexpr Matrix2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Matrix2D Rotation(float degrees);
    // The x and y plane of a transform, local to world (depth and tilt out of the plane dropped).
    static Matrix2D LocalToWorld(Transform transform);

    constexpr Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * o) applies o first.
    constexpr Matrix2D operator*(const Matrix2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    constexpr float Determinant() const { return a * d - b * c; }
    // The world box around a mapped rectangle, at depth z.
    Bounds ApplyBounds(Rect r, float z) const;
    // None when the map squashes the plane to a line.
    std::optional<Matrix2D> Inverse() const;
    bool operator==(const Matrix2D&) const = default;
};

}  // namespace engine
