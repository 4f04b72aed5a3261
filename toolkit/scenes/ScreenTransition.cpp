/*
 * Runs a full-screen cover that fades to opaque, raises an event and can fade back, while its
 * image blocks touches. The current canvas, the auto mode and the event are shared state; Instance
 * finds or makes the canvas, and Start registers one placed in a scene. StartShowBlinds and
 * StartHideBlinds both go through StartBlinds, which replaces the routine it started before, and
 * the routines leave the actual fading to FadeTo.
 */
#include "toolkit/scenes/ScreenTransition.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"

namespace toolkit {

ENGINE_REGISTER(ScreenTransition, "WendaKolpUtils.WKToolkitUtilities.AppUtils.Engine.ScreenTransition") {
    t.Field("originColor", &ScreenTransition::originColor);
    t.Field("originColorToFade", &ScreenTransition::originColorToFade);
    t.Method("SetMode", &ScreenTransition::SetMode);
    // The cast picks the one-float overload, since the name alone is ambiguous.
    t.Method("StartShowBlinds", static_cast<void (ScreenTransition::*)(float)>(&ScreenTransition::StartShowBlinds));
    t.Method("StartHideBlinds", &ScreenTransition::StartHideBlinds);
    t.Method("SetEnabled", &ScreenTransition::SetEnabled);
    t.Method("ForceToHide", &ScreenTransition::ForceToHide);
}

namespace {

struct Shared {
    engine::Ref<ScreenTransition> instance;
    bool autoMode = true;
    engine::Event<> onFadeOut;
};

// Per process; the engine's reset stands for a new one.
Shared& S() {
    static Shared* shared = [] {
        auto* s = new Shared();
        engine::Engine::AddResetHook([s] {
            s->instance.Reset();
            s->autoMode = true;
            s->onFadeOut.Clear();
        });
        return s;
    }();
    return *shared;
}

}  // namespace

engine::Ref<ScreenTransition> ScreenTransition::Instance() {
    Shared& s = S();
    if (s.instance) return s.instance;
    engine::Object copy = engine::Templates::Instantiate(kTemplatePath);
    if (!copy) return {};
    copy.SetName(kObjectName);
    s.instance = copy.GetComponent<ScreenTransition>();
    if (!s.instance) engine::Log::Error(std::string("The template ") + kTemplatePath + " has no ScreenTransition");
    return s.instance;
}

bool ScreenTransition::AutoMode() { return S().autoMode; }
void ScreenTransition::AutoMode(bool autoMode) { S().autoMode = autoMode; }
engine::Event<>& ScreenTransition::OnFadeOut() { return S().onFadeOut; }

engine::Ref<engine::UiImage> ScreenTransition::ImageForTransition() const {
    engine::Transform child = transform().Find("Image");
    if (!child) return {};
    return child.object().GetComponent<engine::UiImage>();
}

void ScreenTransition::SetEnabled(bool enabled) {
    if (auto image = ImageForTransition()) image->SetRaycastTarget(enabled);
}

void ScreenTransition::ForceToHide() { object().SetActive(false); }

void ScreenTransition::StartShowBlinds(float duration, std::optional<engine::Color> transitionColor) {
    StartBlinds(ShowBlinds(duration, transitionColor));
}

void ScreenTransition::StartHideBlinds(float duration) { StartBlinds(HideBlinds(duration)); }

void ScreenTransition::StartBlinds(engine::Routine routine) {
    engine::Routines::Stop(_blinds);
    _blinds = engine::Routines::Start(this, std::move(routine));
}

void ScreenTransition::FadeTo(float alpha, float duration) {
    auto image = ImageForTransition();
    if (!image) return;
    // The tween is not awaited by the routine that started it, so stopping that routine is not
    // enough: an older fade could keep pulling alpha the other way.
    engine::Tweens::Kill(image);
    engine::Tweens::Fade(engine::Ref<engine::IAlphaTarget>(image), alpha, duration);
}

engine::Routine ScreenTransition::ShowBlinds(float duration, std::optional<engine::Color> transitionColor) {
    SetEnabled(true);
    if (auto image = ImageForTransition()) {
        engine::Color color = transitionColor.value_or(engine::Color(1, 1, 1, 0));
        // Alpha is forced to 0 so the fade begins clear even when the caller's colour is opaque.
        color.a = 0;
        image->SetColor(color);
    }
    FadeTo(1, duration / 2);
    co_await engine::Delay(duration / 2);
    // With duration 1 this comes after 0.5 s, and the way back takes another 0.5 s. A missing
    // image skips the fade but not the wait or the event.
    OnFadeOut().Invoke();
    // Auto mode is read after the listeners ran, so one of them can switch it off to keep the
    // screen covered. StartHideBlinds stops the routine in _blinds, which is this one when
    // StartShowBlinds began it, so nothing may follow this step.
    if (AutoMode()) StartHideBlinds(duration);
}

engine::Routine ScreenTransition::HideBlinds(float duration) {
    // Set here as well because a hide may be started without a show before it.
    SetEnabled(true);
    FadeTo(0, duration / 2);
    co_await engine::Delay(duration / 2);
    SetEnabled(false);
}

void ScreenTransition::Start() {
    // The last canvas to start becomes the one Instance returns.
    S().instance = engine::RefTo(this);
    if (auto canvas = object().GetComponent<engine::Canvas>()) canvas->SetSortingOrder(kSortingOrder);
    object().KeepAcrossLoads();
    auto image = ImageForTransition();
    if (!image) {
        engine::Log::Error("ScreenTransition on " + object().Name() + " has no child \"Image\" with an image");
        return;
    }
    switch (originColorToFade) {
        case OriginColorToFade::Black: image->SetColor(engine::Color(0, 0, 0, 0)); break;
        case OriginColorToFade::White: image->SetColor(engine::Color(1, 1, 1, 0)); break;
        // A custom colour keeps its own alpha, unlike the two presets, which start clear.
        case OriginColorToFade::Custom: image->SetColor(originColor); break;
        default: break;
    }
}

}  // namespace toolkit
