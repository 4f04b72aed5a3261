/*
 * Implements vector, quaternion, colour, bounds and scalar helpers. Apart from Bounds::Encapsulate
 * and the velocity passed to SmoothDamp, nothing is changed in place; results are returned by
 * value. Angles are in degrees at the interface and radians inside. Interpolations clamp t to 0..1
 * unless their name says Unclamped, and the vector and colour versions share the scalar clamp.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <limits>

namespace engine {

Vector2 Vector2::Normalized() const {
    float len = Length();
    // A vector this short has no dependable direction, so the result is zero instead of a division
    // by almost nothing.
    return len > 1e-5f ? *this / len : Vector2{};
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    t = math::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::Normalized() const {
    float len = Length();
    return len > 1e-5f ? *this / len : Vector3{};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float len = d.Length();
    // Returning the target itself avoids overshoot and rounding drift: from x 8 towards 10 with a
    // step of 3 gives 10. The zero test also prevents a division by zero when maxDelta is
    // negative.
    if (len <= maxDelta || len == 0.0f) return target;
    return current + d / len * maxDelta;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // A quaternion stores half the angle: 90 degrees about z gives z and w of about 0.7071. The
    // axis is normalised first, so its length does not matter.
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    // Applied z first, then x, then y: q = qy * qx * qz.
    Quaternion qx = AngleAxis(d.x, {1, 0, 0});
    Quaternion qy = AngleAxis(d.y, {0, 1, 0});
    Quaternion qz = AngleAxis(d.z, {0, 0, 1});
    return qy * qx * qz;
}

// fmod keeps the sign of its input, so -90 stays -90 and becomes 270. The last test is for a tiny
// negative value, where adding 360 rounds to exactly 360; the result stays below 360.
static float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler() for the y * x * z order.
    float sinx = 2.0f * (w * x - y * z);
    // Rounding can push the value just past 1, where asin would return NaN.
    sinx = math::Clamp(sinx, -1.0f, 1.0f);
    float ex, ey, ez;
    // With x within about 0.8 degrees of straight up or down, y and z turn about the same line and
    // cannot be told apart. z is set to 0 and y takes the whole turn: Euler(90, 30, 10) comes back
    // as about (90, 20, 0).
    if (std::fabs(sinx) > 0.9999f) {
        ex = std::copysign(90.0f, sinx);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinx) * kRad2Deg;
        ey = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
        ez = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
    }
    return {Wrap360(ex), Wrap360(ey), Wrap360(ez)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    // The order matters: a * b rotates by b first, then by a, which Euler depends on.
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    // Rotates without building a matrix and needs a unit quaternion. For 90 degrees about z and v
    // = (1, 0, 0), t is about (0, 1.414, 0); t * w adds (0, 1, 0) and the last cross product adds
    // (-1, 0, 0), giving (0, 1, 0).
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Normalized() const {
    float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len < 1e-8f) return Identity();
    return {x / len, y / len, z / len, w / len};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. The cap keeps
    // acos in its domain, and angles under about 0.16 degrees read as 0.
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& bIn, float t) {
    t = math::Clamp01(t);
    Quaternion b = bIn;
    float cosom = Dot(a, b);
    // Negating b keeps its rotation but makes the blend take the shorter way round.
    if (cosom < 0) {
        cosom = -cosom;
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    float k0, k1;
    // Nearly equal rotations make sin(om) close to zero, so plain linear weights replace the
    // division; the final Normalized restores unit length.
    if (cosom > 0.9995f) {
        k0 = 1 - t;
        k1 = t;
    } else {
        float om = std::acos(cosom);
        float s = std::sin(om);
        k0 = std::sin((1 - t) * om) / s;
        k1 = std::sin(t * om) / s;
    }
    return Quaternion{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1}.Normalized();
}

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
Color Color::LerpUnclamped(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Color Color::FromHex(uint32_t rgba) {
    // Red is the highest byte and alpha the lowest: 0xff8000ff gives about (1, 0.502, 0, 1).
    return {((rgba >> 24) & 0xff) / 255.0f, ((rgba >> 16) & 0xff) / 255.0f, ((rgba >> 8) & 0xff) / 255.0f,
            (rgba & 0xff) / 255.0f};
}

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = Min(), hi = Max();
    // Points on the faces count as inside.
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects2D(const Bounds& o) const {
    // Boxes overlap when their centres are no further apart than the half sizes added together.
    // Half widths 1 and 2 with centres 3 apart just touch, which counts; z is ignored.
    return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
           std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
}

void Bounds::Encapsulate(const Bounds& o) {
    Vector3 lo = Min(), hi = Max(), olo = o.Min(), ohi = o.Max();
    Vector3 nlo{std::min(lo.x, olo.x), std::min(lo.y, olo.y), std::min(lo.z, olo.z)};
    Vector3 nhi{std::max(hi.x, ohi.x), std::max(hi.y, ohi.y), std::max(hi.z, ohi.z)};
    // Goes back from corners to centre and half size: x ranges -1..1 and 2..4 join to -1..4, so
    // centre 1.5 and extent 2.5.
    center = (nlo + nhi) * 0.5f;
    extents = (nhi - nlo) * 0.5f;
}

namespace math {
float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends give 0 instead of dividing by zero. The ends may run downwards: InverseLerp(10, 0,
// 7.5) is 0.25.
float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// floor makes negative values wrap upwards: Repeat(-1, 5) is -1 + 5 = 4. The clamp absorbs
// rounding at the ends. The length must be above zero.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // Folds the second half of a double-length cycle back: PingPong(7, 5) is 5 - |7 - 5| = 3.
    return length - std::fabs(t - length);
}
float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    // Picks the shorter way round, above -180 and up to 180: from 350 to 10 is 20, and from 10 to
    // 350 is -20.
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// The result is not wrapped: halfway from 350 to 10 is 360, not 0.
float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
bool Approximately(float a, float b) {
    // The tolerance grows with the larger value, about 0.001 at 1000, and has a fixed floor so
    // that numbers near zero can still match.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::epsilon() * 8.0f);
}
// Follows a critically damped spring, with e standing in for exp(-x). The caller must keep
// velocity between calls, since it carries the motion from one step to the next.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The working target moves with it, so the real one is
    // kept in original for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step has passed or reached the real target: going from 0 to 10, an out of 10.2
    // becomes 10 and the velocity 0.
    if ((original - current > 0.0f) == (out > original)) {
        out = original;
        velocity = dt > 0 ? (out - original) / dt : 0.0f;
    }
    return out;
}
Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime, float maxSpeed, float dt) {
    // Each axis is damped by itself, so maxSpeed limits each component and not the length of the
    // movement.
    return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, maxSpeed, dt),
            SmoothDamp(current.y, target.y, velocity.y, smoothTime, maxSpeed, dt),
            SmoothDamp(current.z, target.z, velocity.z, smoothTime, maxSpeed, dt)};
}
// Zero counts as positive, so the result is never 0.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
}  // namespace math

}  // namespace engine
