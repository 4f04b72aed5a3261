/*
 * Tweens an object to its shown or hidden place, holding the current tween in _move. Show and Hide
 * pass the same two positions in opposite order, so both pick the same axis.
 */
#include "toolkit/movers/TweenMover.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"

namespace toolkit {

ENGINE_REGISTER(TweenMover, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.TweenMover") {
    t.Field("_appearPosition", &TweenMover::_appearPosition);
    t.Field("_hidePosition", &TweenMover::_hidePosition);
    t.Field("_appearEase", &TweenMover::_appearEase);
    t.Field("_hideEase", &TweenMover::_hideEase);
    t.Field("_duration", &TweenMover::_duration);
    t.Method("Show", &TweenMover::Show);
    t.Method("Hide", &TweenMover::Hide);
    t.Method("SetAppearPositionY", &TweenMover::SetAppearPositionY);
}

void TweenMover::Show() { MoveTo(_appearPosition, _hidePosition, _appearEase); }

void TweenMover::Hide() { MoveTo(_hidePosition, _appearPosition, _hideEase); }

void TweenMover::MoveTo(engine::Vector3 target, engine::Vector3 other, engine::Ease ease) {
    _move.Kill();
    // The coordinate on the other axis is left alone. With appear (0, 100) and hide (0, -300) the
    // x values are equal, so Hide moves y to -300.
    _move = target.x != other.x ? engine::Tweens::MoveX(transform(), target.x, _duration)
                                : engine::Tweens::MoveY(transform(), target.y, _duration);
    _move.SetEase(ease);
}

}  // namespace toolkit
