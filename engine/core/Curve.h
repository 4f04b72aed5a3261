#pragma once
#include <vector>

namespace engine {

// An authored curve of Hermite keyframes (time, value, in and out tangents), as easing curves
// and animation curves are edited. Outside its keys it holds the end values.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Keyframe&) const = default;
};

class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);
    static Curve Linear(float t0, float v0, float t1, float v1);
    static Curve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys_; }
    void AddKey(Keyframe key);  // kept in time order
    bool Empty() const { return keys_.empty(); }
    float Duration() const { return keys_.empty() ? 0.0f : keys_.back().time - keys_.front().time; }
    bool operator==(const Curve&) const = default;

private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
