/*
 * Works out the affine maps that need more than one line: rotations, a transform's plane, boxes
 * around mapped rectangles and inverses.
 */
#include "engine/render/Matrix2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace engine {

Matrix2D Matrix2D::Rotation(float degrees) {
    float r = degrees * kDeg2Rad;
    float cs = std::cos(r), sn = std::sin(r);
    // Positive angles turn counter-clockwise with y up: 90 degrees takes (1, 0) to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
}

Matrix2D Matrix2D::LocalToWorld(Transform transform) {
    if (!transform) return {};
    // Three points give the full affine map, shear from scaled parents included.
    Vector3 o = transform.TransformPoint({0, 0, 0});
    Vector3 x = transform.TransformPoint({1, 0, 0}) - o;
    Vector3 y = transform.TransformPoint({0, 1, 0}) - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
}

Bounds Matrix2D::ApplyBounds(Rect r, float z) const {
    Vector2 c[4] = {Apply({r.x, r.y}), Apply({r.x + r.width, r.y}), Apply({r.x, r.y + r.height}),
                    Apply({r.x + r.width, r.y + r.height})};
    // A turned rectangle's extremes can be at any corner, so all four are compared. The unit
    // square turned by 90 degrees spans x -1 to 0 and y 0 to 1, giving centre (-0.5, 0.5) and half
    // sizes 0.5.
    Vector2 lo = c[0], hi = c[0];
    for (const auto& p : c) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return Bounds{{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, z}, {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, 0}};
}

std::optional<Matrix2D> Matrix2D::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return std::nullopt;
    float id = 1.0f / det;
    Matrix2D m{d * id, -b * id, -c * id, a * id, 0, 0};
    // The offset is undone after the inverse linear part: scale 2 with tx 6 gives a 0.5 and tx -3.
    m.tx = -(m.a * tx + m.c * ty);
    m.ty = -(m.b * tx + m.d * ty);
    return m;
}

}  // namespace engine
