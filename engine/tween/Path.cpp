/*
 * Builds a table of cumulative length along a set of way points, then uses it to turn a fraction
 * of the length into a position. The constructor samples each segment with SegmentPoint and adds
 * up the chords between samples. Evaluate searches that table and goes back to SegmentPoint for
 * the exact position, while PointFraction reads the entries that fall on way points. Both rely on
 * resolution_ being the value the table was built with.
 */
#include "engine/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace engine {

Path::Path(std::vector<Vector3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed), resolution_(std::max(1, resolution)) {
    if (type_ == PathType::Linear) resolution_ = 1;  // the chord is the curve
    size_t segments = SegmentCount();
    // One entry per sample plus the leading 0: four open points at resolution 10 give 3 segments
    // and 31 entries.
    lengths_.reserve(segments * static_cast<size_t>(resolution_) + 1);
    lengths_.push_back(0.0f);
    Vector3 previous = points_.empty() ? Vector3{} : points_.front();
    for (size_t s = 0; s < segments; ++s) {
        // k starts at 1 because u = 0 is the previous segment's end, already in the table.
        for (int k = 1; k <= resolution_; ++k) {
            Vector3 p = SegmentPoint(s, static_cast<float>(k) / static_cast<float>(resolution_));
            length_ += Vector3::Distance(previous, p);
            lengths_.push_back(length_);
            previous = p;
        }
    }
}

size_t Path::SegmentCount() const {
    if (points_.size() < 2) return 0;
    return closed_ ? points_.size() : points_.size() - 1;
}

Vector3 Path::SegmentPoint(size_t segment, float u) const {
    size_t n = points_.size();
    const Vector3& p1 = points_[segment];
    const Vector3& p2 = points_[(segment + 1) % n];
    if (type_ == PathType::Linear) return p1 + (p2 - p1) * u;
    // Neighbours wrap on a closed path; an open end is mirrored so the curve leaves it
    // heading for the next point.
    Vector3 p0, p3;
    if (closed_) {
        p0 = points_[(segment + n - 1) % n];
        p3 = points_[(segment + 2) % n];
    } else {
        // With p1 = 0 and p2 = 10 the mirrored p0 is -10, so the starting slope (p2 - p0) / 2 is
        // 10, the same as p2 - p1.
        p0 = segment == 0 ? p1 * 2.0f - p2 : points_[segment - 1];
        p3 = segment + 2 < n ? points_[segment + 2] : p2 * 2.0f - p1;
    }
    float u2 = u * u, u3 = u2 * u;
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 Path::Evaluate(float fraction) const {
    if (points_.empty()) return {};
    // Covers a single point and points that all coincide, where there may be no segment to
    // evaluate.
    if (length_ <= 0.0f) return points_.front();
    if (closed_) {
        // 1.25 becomes 0.25 and -0.25 becomes 0.75; exactly 1 becomes 0, which is the same place
        // on a closed path.
        fraction -= std::floor(fraction);
    } else {
        fraction = std::clamp(fraction, 0.0f, 1.0f);
    }
    float distance = fraction * length_;
    // First sample at or beyond the distance.
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), distance);
    if (it == lengths_.begin()) return SegmentPoint(0, 0.0f);
    if (it == lengths_.end()) --it;
    size_t sample = static_cast<size_t>(it - lengths_.begin());  // sample >= 1
    float before = lengths_[sample - 1];
    float span = lengths_[sample] - before;
    float part = span > 0.0f ? (distance - before) / span : 0.0f;
    size_t res = static_cast<size_t>(resolution_);
    // Sample 13 at resolution 10 ends the third step of segment 1: step is 2, and a part of 0.5
    // gives u = 0.25.
    size_t segment = (sample - 1) / res;
    float step = static_cast<float>((sample - 1) % res);
    float u = (step + part) / static_cast<float>(resolution_);
    return SegmentPoint(std::min(segment, SegmentCount() - 1), u);
}

float Path::PointFraction(size_t index) const {
    if (length_ <= 0.0f || index >= points_.size()) return 0.0f;
    // Point i starts segment i, so its entry is i * resolution_; on an open path the last point
    // lands on the table's last entry.
    size_t sample = index * static_cast<size_t>(resolution_);
    return std::min(lengths_[sample] / length_, 1.0f);
}

}  // namespace engine
