/*
 * Turns local bone placements into skeleton-space matrices. SetToSetup writes only the local
 * values, so UpdateWorld must follow it, or any other change to them, before the matrices are
 * read; Reset does both after sizing the pose.
 */
#include "engine/anim/SkeletonPose.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/SkeletonData.h"

namespace engine {

// The matrix columns are the bone's axes: (a, c) is x and (b, d) is y. Results lie within -180 to
// 180.
float BonePose::RotationX() const { return std::atan2(c, a) * kRad2Deg; }
float BonePose::RotationY() const { return std::atan2(d, b) * kRad2Deg; }

void SkeletonPose::Reset(const SkeletonData* data) {
    if (!data) {
        bones.clear();
        return;
    }
    bones.resize(data->bones.size());
    SetToSetup(*data);
    UpdateWorld(*data);
}

void SkeletonPose::SetToSetup(const SkeletonData& data) {
    size_t n = std::min(bones.size(), data.bones.size());
    for (size_t i = 0; i < n; ++i) {
        const BoneData& s = data.bones[i];
        BonePose& p = bones[i];
        p.x = s.x;
        p.y = s.y;
        p.rotation = s.rotation;
        p.scaleX = s.scaleX;
        p.scaleY = s.scaleY;
    }
}

void SkeletonPose::UpdateWorld(const SkeletonData& data) {
    size_t n = std::min(bones.size(), data.bones.size());
    for (size_t i = 0; i < n; ++i) {
        BonePose& p = bones[i];
        float r = p.rotation * kDeg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        float la = cs * p.scaleX, lb = -sn * p.scaleY, lc = sn * p.scaleX, ld = cs * p.scaleY;
        int parent = data.bones[i].parent;
        if (parent < 0) {
            p.a = la;
            p.b = lb;
            p.c = lc;
            p.d = ld;
            p.worldX = p.x;
            p.worldY = p.y;
            continue;
        }
        // Already updated in this pass, as a parent's index is lower than its child's.
        const BonePose& q = bones[static_cast<size_t>(parent)];
        p.a = q.a * la + q.b * lc;
        p.b = q.a * lb + q.b * ld;
        p.c = q.c * la + q.d * lc;
        p.d = q.c * lb + q.d * ld;
        // With the parent at (1, 0) turned 90 degrees, a child at local (2, 0) lands at (1, 2).
        p.worldX = q.a * p.x + q.b * p.y + q.worldX;
        p.worldY = q.c * p.x + q.d * p.y + q.worldY;
    }
}

}  // namespace engine
