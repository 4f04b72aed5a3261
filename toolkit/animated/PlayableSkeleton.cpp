/*
 * Plays a looping idle on track 0 and swaps it for the one-shot action on a tap. Start finds the
 * skeleton, makes sure there is a trigger collider to take taps, and begins the idle. A tap sets
 * _isPlaying and starts the action; when that completes, OnActionComplete clears the flag and
 * returns to the idle.
 */
#include "toolkit/animated/PlayableSkeleton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "toolkit/ui/SoundPlayer.h"

namespace toolkit::Engine {

ENGINE_REGISTER(PlayableSkeleton, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.PlayableSkeleton") {
    t.Field("_idleKey", &PlayableSkeleton::_idleKey);
    t.Field("_actionKey", &PlayableSkeleton::_actionKey);
    t.Field("_soundTap", &PlayableSkeleton::_soundTap);
}

void PlayableSkeleton::Start() {
    // Fetched before the collider, because AddFittedCollider measures the skeleton.
    _skeletonAnimation = GetComponent<engine::SkeletonBase>();
    engine::Ref<engine::Collider> collider = GetComponent<engine::Collider>();
    if (!collider) collider = AddFittedCollider();
    if (collider) collider->SetTrigger(true);
    if (!_skeletonAnimation) {
        engine::Log::Warning("PlayableSkeleton on " + object().Name() + " has no skeleton");
        return;
    }
    PlayIdle();
}

// A box over the skeleton's drawing, so the whole figure takes taps.
engine::Ref<engine::Collider> PlayableSkeleton::AddFittedCollider() {
    auto box = object().AddComponent<engine::BoxCollider>();
    if (!box || !_skeletonAnimation) return box;
    auto bounds = _skeletonAnimation->WorldBounds();
    auto scale = transform().LossyScale();
    // A drawing without area gives no usable size, and a zero scale would be divided by below; the
    // box then stays as it was added.
    if (bounds.extents.x <= 0 || bounds.extents.y <= 0 || scale.x == 0 || scale.y == 0) return box;
    auto size = bounds.Size();
    auto offset = bounds.center - transform().Position();
    // World measures are divided by the world scale to become local: a drawing 4 wide under a
    // scale of 2 gets a box 2 wide. A mirrored object has a negative scale, so the size takes the
    // absolute value while the offset keeps its sign.
    box->SetSize({std::abs(size.x / scale.x), std::abs(size.y / scale.y)});
    box->SetOffset({offset.x / scale.x, offset.y / scale.y});
    return box;
}

void PlayableSkeleton::PlayIdle() {
    if (!_skeletonAnimation) return;
    if (!_idleKey.empty()) _skeletonAnimation->SetAnimation(0, _idleKey, true);
    else _skeletonAnimation->SetEmptyAnimation(0, 0);
}

void PlayableSkeleton::OnPointerClick(const engine::PointerEvent&) {
    if (_isPlaying || !_skeletonAnimation) return;
    PlayTapSound();
    _isPlaying = true;
    auto entry = _skeletonAnimation->SetAnimation(0, _actionKey, false);
    auto self = engine::RefTo(this);
    // The callback checks its reference first, so an action that completes after the component is
    // gone does nothing.
    completeToken_ = entry.OnComplete([self](engine::TrackEntry done) {
        if (self) self->OnActionComplete(done);
    });
}

void PlayableSkeleton::OnActionComplete(engine::TrackEntry entry) {
    entry.RemoveHandler(completeToken_);
    completeToken_ = 0;
    _isPlaying = false;
    PlayIdle();
}

void PlayableSkeleton::PlayTapSound() {
    if (!_soundTap.IsSet()) return;
    auto player = GetComponent<SoundPlayer>();
    if (!player) {
        engine::Log::Warning("PlayableSkeleton on " + object().Name() + " has no SoundPlayer for its tap");
        return;
    }
    player->PlayClickSound();
}

}  // namespace toolkit::Engine
