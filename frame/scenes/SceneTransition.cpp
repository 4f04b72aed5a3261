/*
 * Fades a full-screen image over the scene and changes scenes while it covers them. The ready-made
 * loads share BeginTransition; the asynchronous ones then go through BehindFade, which fades in
 * and runs a second routine that loads or unloads, fades out and unblocks touches.
 * LoadSceneWithTransition does the same with one tween sequence. All routines run on this
 * component, which is kept across loads, so they survive the scene that started them. The static
 * handle is filled by _instance or by Start, whichever comes first, and Start always overwrites
 * it.
 */
#include "frame/scenes/SceneTransition.h"

#include "engine/audio/Sounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace frame {

ENGINE_REGISTER(SceneTransition, "WendaKolp.Structure.SceneTransition") {
    t.Field("originColor", &SceneTransition::originColor);
    t.Field("originColorToFade", &SceneTransition::originColorToFade);
}

namespace {

// The current instance. Cleared on engine reset, so a stale handle never names a newer component.
engine::Ref<SceneTransition> s_internalInstance;
[[maybe_unused]] const bool kResetHookAdded = [] {
    engine::Engine::AddResetHook([] { s_internalInstance.Reset(); });
    return true;
}();

// A tween of the image's alpha that dies with the image.
engine::Tween AlphaTween(engine::Ref<engine::UiImage> image, float to, float duration) {
    // Both lambdas check the handle on each call, so a tween that outlasts its image reads 0 and
    // writes nothing.
    return engine::Tweens::To([image] { return image ? image->GetAlpha() : 0.0f; },
                              [image](float alpha) {
                                  if (auto* i = image.Get()) i->SetAlpha(alpha);
                              },
                              to, duration)
        .SetTarget(image);
}

}  // namespace

engine::Ref<SceneTransition> SceneTransition::_instance() {
    if (s_internalInstance) return s_internalInstance;
    engine::Object copy = engine::Templates::Instantiate(kTemplatePath);
    if (!copy) return {};
    copy.SetName(kObjectName);
    // Stored here without waiting for Start, so a second call before Start has run gets the same
    // canvas instead of making another.
    s_internalInstance = copy.GetComponent<SceneTransition>();
    if (!s_internalInstance) engine::Log::Error(std::string("The template ") + kTemplatePath + " has no SceneTransition");
    return s_internalInstance;
}

engine::Ref<engine::UiImage> SceneTransition::imageForTransition() const {
    engine::Transform child = transform().Find("Image");
    if (!child) return {};
    return child.object().GetComponent<engine::UiImage>();
}

void SceneTransition::PlayTransitionSound() {
    if (_soundTransition) engine::Sounds::PlayInterfaceSound(_soundTransition, 1.0f);
}

void SceneTransition::SetRaycastTarget(bool state) {
    if (auto image = imageForTransition()) image->SetRaycastTarget(state);
}

void SceneTransition::SetTransitionImageColor(std::optional<engine::Color> color) {
    auto image = imageForTransition();
    if (!image) return;
    engine::Color c = color.value_or(engine::Color::White());
    // Starts the image invisible, so the colour never flashes up before the fade; a red with alpha
    // 1 becomes red with alpha 0.
    c.a = 0;
    image->SetColor(c);
}

void SceneTransition::SetPreviousSceneName() { previouSceneName = engine::SceneManager::ActiveScene().Name(); }

void SceneTransition::LoadScene(const std::string& nameOfScene) {
    // The name must be read before the load, while the scene being left is still the active one.
    SetPreviousSceneName();
    engine::SceneManager::LoadScene(nameOfScene);
}

engine::Routine SceneTransition::Fade(float to, float duration) {
    FadeStarted.Invoke(to);
    // A missing image skips only the tween: both events and the waits still happen, so callers
    // that await the fade keep their timing.
    if (auto image = imageForTransition()) AlphaTween(image, to, duration * 0.5f);
    co_await engine::NextFrame();
    co_await engine::Delay(duration * 0.5f);
    FadeEnded.Invoke(to);
}

void SceneTransition::BeginTransition(std::optional<engine::Color> color) {
    PlayTransitionSound();
    SetRaycastTarget(true);
    SetTransitionImageColor(color);
}

void SceneTransition::LoadSceneWithTransition(const std::string& name, bool transparent, float duration,
                                              std::optional<engine::Color> color) {
    // The colour is set before the tweens because it resets alpha to 0. With duration 1 the image
    // takes 0.5 s to cover the screen, the load is requested, and 0.5 s later touches are
    // unblocked. With transparent set, the first half keeps alpha at 0 and serves only as a delay.
    BeginTransition(color);
    auto image = imageForTransition();
    auto self = engine::RefTo(this);
    engine::Tweens::CreateSequence()
        .Append(AlphaTween(image, transparent ? 0.0f : 1.0f, duration / 2))
        .AppendCallback([self, name] {
            // The sequence may outlive the component, so its callbacks go through a handle and do
            // nothing once it is destroyed.
            if (self) self->LoadScene(name);
        })
        .Append(AlphaTween(image, 0, duration / 2))
        .AppendCallback([self] {
            if (self) self->SetRaycastTarget(false);
        })
        .SetTarget(this);
}

engine::Routine SceneTransition::BehindFade(engine::Routine second, float duration, std::optional<engine::Color> color,
                                            std::function<void()> action) {
    BeginTransition(color);
    // Fade halves its duration again: with duration 1, FadeIn gets 0.5 and the tween itself lasts
    // 0.25 s.
    engine::RoutineHandle fade = engine::Routines::Start(this, FadeIn(duration / 2));
    co_await fade;
    // On the kept canvas, so the second half outlives the caller's scene.
    engine::RoutineHandle rest = engine::Routines::Start(this, std::move(second));
    co_await rest;
    // May be empty, as LoadSceneAsyncWithTransition passes nullptr, and calling an empty
    // std::function throws.
    if (action) action();
}

engine::Routine SceneTransition::LoadSceneAsyncWithTransition(std::string name, float duration,
                                                              std::optional<engine::Color> color) {
    // Both routines get the full duration and each takes its own half for its fade.
    return BehindFade(LoadSceneAsync(std::move(name), duration), duration, color, nullptr);
}

engine::Routine SceneTransition::LoadAdditiveSceneAsyncWithTransition(std::string name, float duration,
                                                                      std::optional<engine::Color> color,
                                                                      std::function<void()> action) {
    return BehindFade(LoadAdditiveSceneAsync(std::move(name), duration), duration, color, std::move(action));
}

engine::Routine SceneTransition::UnloadAdditiveSceneAsyncWithTransition(std::string name, float duration,
                                                                        std::optional<engine::Color> color,
                                                                        std::function<void()> action) {
    return BehindFade(UnloadSceneAsync(std::move(name), duration), duration, color, std::move(action));
}

engine::Routine SceneTransition::LoadSceneAsync(std::string name, float duration) {
    SetPreviousSceneName();
    // Repeats the block from BeginTransition because this routine can also be started on its own,
    // without a fade in before it.
    SetRaycastTarget(true);
    auto load = engine::SceneManager::LoadSceneAsync(name);
    // A load that fails leaves the old scene; the fade still comes back.
    [[maybe_unused]] bool loaded = co_await engine::WaitFor(load);
    engine::RoutineHandle fade = engine::Routines::Start(this, FadeOut(duration / 2));
    co_await fade;
    SetRaycastTarget(false);
}

engine::Routine SceneTransition::LoadAdditiveSceneAsync(std::string name, float duration) {
    SetPreviousSceneName();
    SetRaycastTarget(true);
    // Additive mode leaves the loaded scenes in place, so the name recorded above is that of a
    // scene that stays loaded.
    auto load = engine::SceneManager::LoadSceneAsync(name, engine::LoadMode::Additive);
    [[maybe_unused]] bool loaded = co_await engine::WaitFor(load);
    engine::RoutineHandle fade = engine::Routines::Start(this, FadeOut(duration / 2));
    co_await fade;
    SetRaycastTarget(false);
}

engine::Routine SceneTransition::UnloadSceneAsync(std::string name, float duration) {
    // Recorded before the unload, so it still names the active scene even when that is the one
    // about to go.
    SetPreviousSceneName();
    SetRaycastTarget(true);
    engine::Scene scene = engine::SceneManager::FindLoaded(name);
    if (scene.IsValid()) {
        auto unload = engine::SceneManager::UnloadSceneAsync(scene);
        [[maybe_unused]] bool done = co_await engine::WaitFor(unload);
    } else {
        engine::Log::Warning("Scene '" + name + "' is not loaded; there is nothing to unload");
    }
    engine::RoutineHandle fade = engine::Routines::Start(this, FadeOut(duration / 2));
    co_await fade;
    SetRaycastTarget(false);
}

engine::Routine SceneTransition::TransitionFadeInOut() {
    SetRaycastTarget(true);
    auto image = imageForTransition();
    AlphaTween(image, 1, 0.5f);
    // The routine ends as the second tween starts, about 0.5 s in; touches come back only when
    // that tween completes, about 0.5 s later. A caller awaiting this routine must not take its
    // end for a clear screen.
    co_await engine::Delay(0.5f);
    auto self = engine::RefTo(this);
    AlphaTween(image, 0, 0.5f).OnComplete([self] {
        if (self) self->SetRaycastTarget(false);
    });
}

void SceneTransition::OnCreate() {
    // Without the clip the pointer stays null and PlayTransitionSound does nothing, so transitions
    // work silently.
    if (engine::AudioClip::Exists(kSoundName)) {
        _soundTransition = engine::AudioClip::Load(kSoundName);
    } else {
        engine::Log::Warning("There's no scene_transition sound in Resources folder. It's ok if it's done intentionally.");
    }
}

void SceneTransition::Start() {
    s_internalInstance = engine::RefTo(this);
    if (auto canvas = object().GetComponent<engine::Canvas>()) canvas->SetSortingOrder(kSortingOrder);
    // Without this, a single-mode load could destroy the canvas in the middle of its own fade.
    object().KeepAcrossLoads();
    if (auto image = imageForTransition()) {
        switch (originColorToFade) {
            case OriginColorToFade::Black: image->SetColor(engine::Color(0, 0, 0, 0)); break;
            case OriginColorToFade::White: image->SetColor(engine::Color(1, 1, 1, 0)); break;
            // Unlike black and white, a custom colour keeps its own alpha, so an opaque one covers
            // the screen from the start.
            case OriginColorToFade::Custom: image->SetColor(originColor); break;
            default: break;
        }
    }
    SetPreviousSceneName();
}

}  // namespace frame
