#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"

// Default tween lengths from distance.
namespace toolkit::AnimationDuration {

// The x-y distance over 80 % of the screen's shorter world side, as seconds within [0.3, 1.8].
float GetDefault(engine::Vector3 pos1, engine::Vector3 pos2);
// Of the two objects' world positions.
float GetDefault(engine::Object item1, engine::Object item2);

}  // namespace toolkit::AnimationDuration
