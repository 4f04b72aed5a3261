/*
 * Runs a ghost as two tasks that hand over to each other. Cycle waits, picks a side, slides the
 * root across at constant speed and repeats. A tap cancels the crossing through _moveCts and
 * starts Flee, which moves the root to the height of _up and then starts Cycle again. Both moves
 * call CheckAppear as they update, so the appear sound plays at most once per cycle, when the
 * ghost first comes into view.
 */
#include "world/Ghost.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"

namespace world {

ENGINE_REGISTER(Ghost, "Sandbox.Gameplay.Themes.Ghost") {
    t.Base<ClickableObject>();
    t.Field("_collider", &Ghost::_collider);
    t.Field("_left", &Ghost::_left);
    t.Field("_right", &Ghost::_right);
    t.Field("_up", &Ghost::_up);
    t.Field("_moveSpeed", &Ghost::_moveSpeed);
    t.Field("_hideSpeed", &Ghost::_hideSpeed);
    t.Field("_firstAppearDelaySec", &Ghost::_firstAppearDelaySec);
    t.Field("_respawnIntervalSec", &Ghost::_respawnIntervalSec);
    t.Field("_skeletonAnimation", &Ghost::_skeletonAnimation);
    t.Field("_idleAnimation", &Ghost::_idleAnimation);
    t.Field("_idleFunAnimation", &Ghost::_idleFunAnimation);
    t.Field("_tapAnimation", &Ghost::_tapAnimation);
    t.Field("_ghostMesh", &Ghost::_ghostMesh);
    t.Field("_ghostSoundSource", &Ghost::_ghostSoundSource);
    t.Field("_ghostAppearSound", &Ghost::_ghostAppearSound);
    t.Field("_ghostTapSound", &Ghost::_ghostTapSound);
}

bool Ghost::GetRandomDirection() { return engine::Random::Value() > 0.5f; }

engine::Vector3 Ghost::GetStartLocalPosition(bool toRight) const {
    engine::Transform from = toRight ? _left : _right;
    return from ? from.LocalPosition() : engine::Vector3{};
}

// The end of one direction is the start of the other.
engine::Vector3 Ghost::GetEndLocalPosition(bool toRight) const { return GetStartLocalPosition(!toRight); }

void Ghost::Start() {
    _root = _skeletonAnimation ? _skeletonAnimation->transform() : transform();
    _root.SetLocalPosition(GetStartLocalPosition(true));
    _mainCamera = engine::Camera::Main();
    // Until the first crossing begins there is nothing to tap.
    if (_collider) _collider->SetEnabled(false);
    engine::Forget(Cycle());
}

void Ghost::OnDestroy() {
    // Cancelling makes a crossing in progress leave through its catch, so it does not go on to
    // another round.
    _moveCts.Cancel();
    _moveCts.Dispose();
}

engine::Task<> Ghost::Cycle() {
    while (true) {
        co_await engine::Delay(_isFirstRespawn ? _firstAppearDelaySec : _respawnIntervalSec);
        _isFirstRespawn = false;
        // Lets the appear sound play again in this cycle.
        _isShowed = false;
        _moveCts.Dispose();
        // Each crossing gets its own source and token, so the cancel of an earlier tap cannot stop
        // it.
        _moveCts = engine::CancellationTokenSource();
        engine::CancellationToken token = _moveCts.Token();

        bool toRight = GetRandomDirection();
        engine::Vector3 start = GetStartLocalPosition(toRight);
        engine::Vector3 end = GetEndLocalPosition(toRight);
        _root.SetLocalPosition(start);
        engine::Vector3 scale = _root.LocalScale();
        // Taking the absolute value first makes the sign depend on the direction alone: a scale of
        // -1.5 left by the last crossing becomes 1.5 when going right.
        scale.x = toRight ? std::fabs(scale.x) : -std::fabs(scale.x);
        _root.SetLocalScale(scale);
        if (_collider) _collider->SetEnabled(true);
        PlayIdle();
        engine::Vector3 target{end.x, end.y, 0};
        // Duration is distance over speed: 30 units at speed 10 take 3 seconds. A speed of zero or
        // less gives a duration of 0 instead of a division by zero.
        float distance = (target - start).Length();
        engine::Tween move = engine::Tweens::MoveLocal(_root, target, _moveSpeed > 0 ? distance / _moveSpeed : 0)
                                 .SetEase(engine::Ease::Linear)
                                 .OnUpdate([this] { CheckAppear(); });
        try {
            auto crossing = engine::AwaitTween(move, token);
            co_await std::move(crossing);
        } catch (const engine::OperationCanceled&) {
            // A tap stopped the crossing; the flight upward starts the next cycle.
            co_return;
        }
    }
}

void Ghost::OnClick() {
    // The crossing is stopped before the flight begins, so that the two do not both move the root.
    _moveCts.Cancel();
    _moveCts.Dispose();
    engine::Forget(Flee());
}

engine::Task<> Ghost::Flee() {
    // With the collider off, a second tap cannot start a second flight.
    if (_collider) _collider->SetEnabled(false);
    if (_skeletonAnimation) _skeletonAnimation->SetAnimation(0, _tapAnimation, false);
    if (_ghostSoundSource)
        if (auto clip = _ghostTapSound.Get()) _ghostSoundSource->PlayOneShot(clip);
    engine::Vector3 from = _root.LocalPosition();
    // Only the height changes. Without _up the target is the present position, so distance and
    // duration are 0 and the next cycle's wait follows.
    engine::Vector3 target{from.x, _up ? _up.LocalPosition().y : from.y, from.z};
    float distance = (target - from).Length();
    engine::Tween flee = engine::Tweens::MoveLocal(_root, target, _hideSpeed > 0 ? distance / _hideSpeed : 0)
                             .SetEase(engine::Ease::InOutQuart)
                             .OnUpdate([this] { CheckAppear(); });
    co_await engine::AwaitTween(flee);
    engine::Forget(Cycle());
}

void Ghost::PlayIdle() {
    if (!_skeletonAnimation) return;
    _skeletonAnimation->SetAnimation(0, _idleAnimation, false);
    // The fun animation is queued behind the idle one, and its completion calls PlayIdle again,
    // which makes the pair repeat.
    auto fun = _skeletonAnimation->State().AddAnimation(0, _idleFunAnimation, false);
    engine::Ref<Ghost> self(this);
    fun.OnComplete([self](engine::TrackEntry) {
        if (self) self->PlayIdle();
    });
}

void Ghost::CheckAppear() {
    if (_isShowed || !IsVisible()) return;
    _isShowed = true;
    if (_ghostSoundSource)
        if (auto clip = _ghostAppearSound.Get()) _ghostSoundSource->PlayOneShot(clip);
}

// Two tests must pass: the mesh bounds touch the camera's frustum, and the root lies within 0.5 of
// the viewport's centre. A root at (0.9, 0.5) is 0.4 away and passes; one at (0.9, 0.9) is about
// 0.57 away and fails, so the corners do not count.
bool Ghost::IsVisible() {
    if (!_mainCamera) _mainCamera = engine::Camera::Main();
    if (!_mainCamera || !_ghostMesh) return false;
    _cameraFrustumPlanes = _mainCamera->FrustumPlanes();
    if (!engine::Camera::TestPlanesAABB(_cameraFrustumPlanes, _ghostMesh->WorldBounds())) return false;
    engine::Vector3 viewport = _mainCamera->WorldToViewportPoint(_root.Position());
    float dx = viewport.x - 0.5f, dy = viewport.y - 0.5f;
    return std::sqrt(dx * dx + dy * dy) < 0.5f;
}

}  // namespace world
