#pragma once
#include "engine/anim/Skeleton.h"

namespace engine {

// A skeleton hosted by an interface canvas: the same state, bones, slots and colour as
// Skeleton; the interface renderer draws it instead of the world renderer.
class UiSkeleton : public SkeletonBase {};

}  // namespace engine
