/*
 * Runs the loading screen: a cover that fades out, toys that fall in a loop and a spinning
 * picture. LoadingController starts the toys and the fade once, in Start. The toys then move in
 * one coroutine each, and LoaderAnimation turns its picture on its own in Update.
 */
#include "frame/loading/LoadingController.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"

namespace frame {

ENGINE_REGISTER(ToysAnimation, "WendaKolp.Structure.ToysAnimation") {
    t.Field("_moveTime", &ToysAnimation::_moveTime);
    t.Field("_start", &ToysAnimation::_start);
    t.Field("_end", &ToysAnimation::_end);
    t.Field("_toys", &ToysAnimation::_toys);
}

ENGINE_REGISTER(LoaderAnimation, "WendaKolp.Structure.LoaderAnimation") {
    t.Field("_clockWise", &LoaderAnimation::_clockWise);
    t.Field("_rotationSpeed", &LoaderAnimation::_rotationSpeed);
    t.Field("_loader", &LoaderAnimation::_loader);
}

ENGINE_REGISTER(LoadingController, "WendaKolp.Structure.LoadingController") {
    t.Field("_fader", &LoadingController::_fader);
    t.Field("_fadeDelay", &LoadingController::_fadeDelay);
    t.Field("_fadeDuration", &LoadingController::_fadeDuration);
    t.Field("_toysAnimation", &LoadingController::_toysAnimation);
}

void ToysAnimation::StartAnimation() {
    for (const engine::Transform& toy : _toys) engine::Forget(MoveToy(toy));
}

engine::Task<> ToysAnimation::MoveToy(engine::Transform toy) {
    // Without both marks there is no path, and a zero _moveTime would divide by zero below. The
    // marks are read once, so moving them later does not affect a running fall.
    if (!_start || !_end || _moveTime <= 0) co_return;
    float startY = _start.Position().y;
    float endY = _end.Position().y;
    // The speed is negative for a fall: from 10 down to -2 in 3 seconds gives -4 units per second.
    float speed = (endY - startY) / _moveTime;
    while (toy) {
        engine::Vector3 p = toy.Position();
        float y = p.y + engine::Time::DeltaTime() * speed;
        // With marks at 10 and -2, a toy reaching -2.5 is put at -2 + 10 + 2.5 = 10.5, so the
        // overshoot is kept and the spacing between toys does not shrink.
        if (y < endY) y = endY + startY - y;
        toy.SetPosition({p.x, y, p.z});
        co_await engine::NextFrame();
    }
}

void LoaderAnimation::Update() {
    if (!_loader) return;
    float angle = engine::Time::DeltaTime() * _rotationSpeed;
    _loader.Rotate({0, 0, _clockWise ? -angle : angle});
}

void LoadingController::Start() {
    engine::Log::Message("LOADING START");
    // Started before the fader check, so the toys fall even when no cover is assigned.
    if (_toysAnimation) _toysAnimation->StartAnimation();
    if (!_fader) return;
    _fader->SetAlpha(1);
    // The callbacks run after Start has returned, so they hold their own reference and test it on
    // each use in case the image is gone.
    auto fader = _fader;
    engine::Tweens::CreateSequence()
        .AppendInterval(_fadeDelay)
        .Append(engine::Tweens::To([fader] { return fader ? fader->GetAlpha() : 0.0f; },
                                   [fader](float alpha) {
                                       if (auto* f = fader.Get()) f->SetAlpha(alpha);
                                   },
                                   0.0f, _fadeDuration))
        .AppendCallback([fader] {
            // The alpha has reached 0 by now; with the default times this comes about 0.75 seconds
            // after Start.
            if (auto* f = fader.Get()) f->SetEnabled(false);
        })
        .SetTarget(object());
}

void LoadingController::OnDestroy() { engine::Log::Message("LOADING END"); }

}  // namespace frame
