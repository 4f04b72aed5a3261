#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class PathType : uint8_t {
    Linear,      // straight lines between the points
    CatmullRom,  // a smooth curve through every point
};

// A curve through way points, measured by length: Evaluate(0.5) is halfway along the curve,
// not halfway through the points. A closed path runs back to its first point.
class Path {
public:
    Path() = default;
    // resolution: samples a segment for the length table (more is more even speed).
    explicit Path(std::vector<Vector3> points, PathType type = PathType::CatmullRom, bool closed = false,
                  int resolution = 10);

    // fraction 0 is the first point, 1 the last (the first again when closed); a closed path
    // wraps fractions outside [0, 1], an open one clamps them.
    Vector3 Evaluate(float fraction) const;
    float Length() const { return length_; }
    // Where the point of that index lies along the path, as a fraction.
    float PointFraction(size_t index) const;
    const std::vector<Vector3>& Points() const { return points_; }
    bool Closed() const { return closed_; }

private:
    size_t SegmentCount() const;
    Vector3 SegmentPoint(size_t segment, float u) const;

    std::vector<Vector3> points_;
    PathType type_ = PathType::CatmullRom;
    bool closed_ = false;
    int resolution_ = 10;
    std::vector<float> lengths_;  // cumulative length at each sample, resolution per segment
    float length_ = 0;
};

}  // namespace engine
