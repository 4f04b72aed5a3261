/*
 * Builds tweens on an object's transform, picking the local or world variant and then chaining
 * ease and delay onto it. DoTransform2D combines the three single tweens to bring an object to
 * another transform's pose, giving them the same duration, ease and delay so that they run side by
 * side.
 */
#include "toolkit/extensions/TweenExtension.h"

#include "engine/tween/Tweens.h"

namespace toolkit::TweenExtension {

using engine::Tween;
using engine::Tweens;

void DoKill(engine::Object obj) { Tweens::Kill(obj.transform(), false); }

Tween DoMove2D(engine::Object obj, engine::Vector2 position, bool isLocalPosition, float duration, engine::Ease ease,
               float startDelay) {
    engine::Vector3 to{position.x, position.y, 0};
    Tween tween = isLocalPosition ? Tweens::MoveLocal(obj.transform(), to, duration)
                                  : Tweens::Move(obj.transform(), to, duration);
    return tween.SetEase(ease).SetDelay(startDelay);
}

Tween DoRotate2D(engine::Object obj, float rotation, bool isLocalRotation, float duration, engine::Ease ease,
                 float startDelay) {
    Tween tween = isLocalRotation ? Tweens::RotateLocal(obj.transform(), rotation, duration)
                                  : Tweens::Rotate(obj.transform(), rotation, duration);
    return tween.SetEase(ease).SetDelay(startDelay);
}

Tween DoScale2D(engine::Object obj, float scale, float duration, engine::Ease ease, float startDelay) {
    return Tweens::Scale(obj.transform(), scale, duration).SetEase(ease).SetDelay(startDelay);
}

Tween DoTransform2D(engine::Object obj, engine::Transform transform, float duration, bool isLocalMove,
                    bool isLocalRotation, engine::Ease ease, float startDelay) {
    // Without a target no tween is started and a default one is returned.
    if (!transform) return {};
    // The target is read once, now, so its later motion is not followed. A target scaled (2, 3)
    // gives a scale of 2, since its y is not read.
    DoScale2D(obj, transform.LocalScale().x, duration, ease, startDelay);
    float angle = isLocalRotation ? transform.LocalEulerAngles().z : transform.EulerAngles().z;
    DoRotate2D(obj, angle, isLocalRotation, duration, ease, startDelay);
    engine::Vector3 at = isLocalMove ? transform.LocalPosition() : transform.Position();
    return DoMove2D(obj, {at.x, at.y}, isLocalMove, duration, ease, startDelay);
}

}  // namespace toolkit::TweenExtension
