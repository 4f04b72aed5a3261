/*
 * Runs a bat through its paths in one endless task. Each round fades the sound out, pauses, places
 * the bat at the path's first point and awaits a tween along the rest, whose updates call Turn to
 * rotate it. The token source is renewed every round, and OnDestroy cancels the current one, which
 * ends the task if it is pausing.
 */
#include "world/BatFlight.h"

#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "toolkit/extensions/ListExtension.h"

namespace world {

ENGINE_REGISTER(FlyWayPoints, "Sandbox.Gameplay.Themes.FlyWayPoints") { t.Field("waypoints", &FlyWayPoints::waypoints); }

ENGINE_REGISTER(BatFlight, "Sandbox.Gameplay.Themes.BatFlight") {
    t.Field("waypoints", &BatFlight::waypoints);
    t.Field("speed", &BatFlight::speed);
    t.Field("rotationSpeed", &BatFlight::rotationSpeed);
    t.Field("_delayBeforeStart", &BatFlight::_delayBeforeStart);
    t.Field("_batSoundSource", &BatFlight::_batSoundSource);
}

void BatFlight::Start() {
    // The shuffling works on a copy, so the authored order stays as it was.
    _points = waypoints;
    _index = 0;
    toolkit::ListExtension::Shuffle(_points);
    if (!_points.empty()) engine::Forget(Fly());
}

void BatFlight::OnDestroy() {
    _tokenSource.Cancel();
    _tokenSource.Dispose();
}

engine::Task<> BatFlight::Fly() {
    while (true) {
        if (auto sound = _batSoundSource) {
            // The fade's callbacks hold the source, not the bat, and test it each time, since
            // either may be gone before the fade ends. At the default 2 second pause, the 0.2
            // second fade is over before the volume is set back to 1.
            engine::Ref<engine::AudioSource> fading = sound;
            engine::Tweens::To(
                fading, [fading] { return fading ? fading->Volume() : 0.0f; },
                [fading](float v) {
                    if (fading) fading->SetVolume(v);
                },
                0.0f, kFadeDuration)
                .OnComplete([fading] {
                    if (fading) fading->Stop();
                });
        }
        // With three paths, indexes 0 to 2 are flown, then 3 wraps to 0 and the order is drawn
        // anew. A new pass may open with the path that closed the last one.
        if (_index >= static_cast<int>(_points.size())) {
            _index = 0;
            toolkit::ListExtension::Shuffle(_points);
        }
        // The old token and tween are ended before new ones replace them, so only one flight moves
        // the bat.
        _tokenSource.Cancel();
        _tokenSource.Dispose();
        _moveTween.Kill();
        _tokenSource = engine::CancellationTokenSource();
        engine::CancellationToken token = _tokenSource.Token();
        try {
            auto pause = engine::Delay(_delayBeforeStart, token);
            co_await std::move(pause);
        } catch (const engine::OperationCanceled&) {
            co_return;
        }
        const FlyWayPoints path = _points[static_cast<size_t>(_index)];
        ++_index;
        // The path's places in the bat's parent space, so a scrolled room flies them where they are.
        std::vector<engine::Vector3> local;
        engine::Transform parent = transform().Parent();
        for (const auto& point : path.waypoints) {
            if (!point) continue;
            local.push_back(parent ? parent.InverseTransformPoint(point.Position()) : point.Position());
        }
        // A path whose points are all missing is skipped, and the next round pauses again before
        // trying another.
        if (local.empty()) continue;
        transform().SetLocalPosition(local.front());
        // Without this, Turn would read the jump to the new start as movement and swing the bat
        // towards it.
        _previousPosition = local.front();
        if (_batSoundSource) {
            _batSoundSource->SetVolume(1);
            _batSoundSource->Play();
        }
        engine::PathOptions options;
        options.type = engine::PathType::CatmullRom;
        options.closed = false;
        options.resolution = kPathResolution;
        _moveTween = engine::Tweens::PathLocal(transform(), local, speed, options)
                         .SetSpeedBased()
                         .SetEase(engine::Ease::Linear)
                         .OnUpdate([this] { Turn(); });
        co_await engine::AwaitTween(_moveTween);
    }
}

void BatFlight::Turn() {
    // A sound that runs out in mid-flight is started again.
    if (_batSoundSource && !_batSoundSource->IsPlaying()) _batSoundSource->Play();
    engine::Vector3 now = transform().LocalPosition();
    engine::Vector3 moved = now - _previousPosition;
    if (moved.Length() > kMoveTolerance) {
        // Zero rotation stands for flying straight up, hence the 90 taken off: a move up gives 90
        // - 90 = 0, and a move right gives 0 - 90 = -90.
        float angle = std::atan2(moved.y, moved.x) * 180.0f / std::numbers::pi_v<float> - 90.0f;
        engine::Quaternion target = engine::Quaternion::Euler(0, 0, angle);
        transform().SetLocalRotation(
            engine::Quaternion::Slerp(transform().LocalRotation(), target, engine::Time::DeltaTime() * rotationSpeed));
    }
    _previousPosition = now;
}

}  // namespace world
