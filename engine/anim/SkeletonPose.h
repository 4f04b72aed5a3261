#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct SkeletonData;

// A bone's local placement and its placement in skeleton space (2x2 matrix a b / c d and
// origin), computed parent first.
struct BonePose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    Vector2 Position() const { return {worldX, worldY}; }
    // Angles, in degrees from the skeleton's x axis, of the bone's x and y axes in skeleton
    // space; an unrotated bone has 0 and 90.
    float RotationX() const;
    float RotationY() const;
    Vector2 ToSkeleton(Vector2 local) const { return {a * local.x + b * local.y + worldX, c * local.x + d * local.y + worldY}; }
};

// The pose of one skeleton: what animations write and bones are read from.
struct SkeletonPose {
    std::vector<BonePose> bones;

    // Sizes the pose to data's bones (none: empty) and puts it in the setup pose.
    void Reset(const SkeletonData* data);
    void SetToSetup(const SkeletonData& data);
    void UpdateWorld(const SkeletonData& data);
};

}  // namespace engine
