#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

// 2D tween shortcuts on scene objects; each returns the tween it makes.
namespace toolkit::TweenExtension {

// Stops the tweens of the object's transform where they are.
void DoKill(engine::Object obj);
// To (x, y, 0), local or world.
engine::Tween DoMove2D(engine::Object obj, engine::Vector2 position, bool isLocalPosition, float duration,
                       engine::Ease ease, float startDelay = 0);
// To the z angle, local or world, the short way.
engine::Tween DoRotate2D(engine::Object obj, float rotation, bool isLocalRotation, float duration, engine::Ease ease,
                         float startDelay = 0);
engine::Tween DoScale2D(engine::Object obj, float scale, float duration, engine::Ease ease, float startDelay = 0);
// Scale to the target's local x scale, turn to its z angle and move to its x and y, together;
// returns the move.
engine::Tween DoTransform2D(engine::Object obj, engine::Transform transform, float duration, bool isLocalMove,
                            bool isLocalRotation, engine::Ease ease, float startDelay = 0);

}  // namespace toolkit::TweenExtension
