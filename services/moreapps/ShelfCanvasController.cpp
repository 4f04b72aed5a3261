/*
 * Brings the more-apps button onto the screen once its data is ready and leads a press through the
 * parental gate to the shelf scene. Update polls CheckForShelf, which reads the static state of
 * ShelfData, takes the top app's icon and starts SlideIn. Movement goes through SlideTo, where y 0
 * is the shown place and a negative y lies below it. badgeShown ends the polling, while isHidden
 * tells a slide-in that is still waiting whether it may go on.
 */
#include "services/moreapps/ShelfCanvasController.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/io/Files.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/task/Routine.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "frame/audio/CommonAudioClips.h"
#include "frame/scenes/SceneTransition.h"
#include "services/moreapps/ShelfData.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "toolkit/screen/ScreenUtils.h"

namespace services {

namespace {

struct Events {
    engine::Event<> clicked, opened, passed;
};
// The events live in a function-local static, so they are built on first use and do not depend on
// the order in which source files initialise their globals.
Events& E() {
    static Events events;
    return events;
}
// The constant exists for its initialiser, which registers the hook while globals are set up. The
// comma expression yields true once that is done.
const bool kResetRegistered = (engine::Engine::AddResetHook([] { ShelfCanvasController::instance.Reset(); }), true);

void PlayClick() {
    auto clips = engine::Assets::Load<frame::CommonAudioClips>(frame::CommonAudioClips::kAssetPath);
    if (!clips) return;
    if (auto clip = clips->clickClip.Get()) engine::Sounds::PlayInterfaceSound(clip);
}

}  // namespace

engine::Event<>& ShelfCanvasController::OnShelfButtonClicked() { return E().clicked; }
engine::Event<>& ShelfCanvasController::OnShelfParentalGateOpened() { return E().opened; }
engine::Event<>& ShelfCanvasController::OnShelfParentalGatePassed() { return E().passed; }

// The button is parked one full height down before the first check, so a slide-in begun by that
// check starts from below.
void ShelfCanvasController::Start() {
    instance = engine::RefTo(this);
    if (shelfButtonRectTransform)
        shelfButtonRectTransform->SetAnchoredPosition({0, -shelfButtonRectTransform->SizeDelta().y});
    CheckForShelf();
    // CheckForShelf sets the badge only after its readiness checks pass; this line also covers a
    // sprite that is loaded while the shelf is not ready yet.
    if (badge && ShelfData::badgeSprite) badge->SetSprite(ShelfData::badgeSprite);
}

void ShelfCanvasController::Update() {
    if (badgeShown) return;
    // The timer starts at kCheckSeconds and Start has already checked once, so the first poll
    // comes about three seconds later.
    _timer -= engine::Time::DeltaTime();
    if (_timer >= 0) return;
    _timer = kCheckSeconds;
    CheckForShelf();
}

void ShelfCanvasController::CheckForShelf() {
    if (!ShelfData::_instance) return;
    ShelfData::CheckToShowShelf();
    if (!ShelfData::canShowShelf || !ShelfData::isAllShelfItemsDownloaded) return;
    if (!ShelfData::badgeSprite) {
        // Without a badge sprite the shelf counts as not downloaded, so a ShelfData started
        // meanwhile runs its download instead of returning at once. The next CheckToShowShelf
        // works the flag out afresh from the icons on disk.
        ShelfData::isAllShelfItemsDownloaded = false;
        return;
    }
    if (badge) badge->SetSprite(ShelfData::badgeSprite);
    // Set before the icon is looked up, so Update stops polling whichever way the rest goes.
    // TryShowShelf still runs the whole check when called.
    badgeShown = true;
    if (shelfButtonRectTransform) {
        const float s = toolkit::ScreenUtils::ScreenUtils::IsTablet() ? 0.7f : 0.82f;
        shelfButtonRectTransform->transform().SetLocalScale({s, s, 0});
        shelfButtonRectTransform->SetAnchoredPosition({0, -shelfButtonRectTransform->SizeDelta().y});
    }
    // The rotation also rewrites ShelfData::apps, so the emptiness test has to come after it.
    auto rotation = ShelfData::ShelfRotationLogic();
    if (ShelfData::apps.empty() || rotation.empty() || !rotation.front()) return;
    // The button shows the top app's icon; without that picture it stays hidden.
    const auto iconFile = ShelfData::ShelfFolder() / (rotation.front()->bundleId + "-icon.png");
    if (!engine::Files::Exists(iconFile)) return;
    auto texture = engine::Texture::Load(iconFile);
    if (!texture) return;
    if (image) image->SetSprite(engine::Sprite::Create(texture, engine::Vector2{0.5f, 0.5f}));
    // Cleared before SlideIn starts, because SlideIn reads it after its pause: a HideShelf during
    // that pause sets it again and the button stays down.
    isHidden = false;
    // A slide-in still waiting for its pause gives way to this one.
    showShelf.Cancel();
    showShelf = engine::CancellationTokenSource();
    engine::Forget(SlideIn(showShelf.Token()));
}

// The badge sounds as the button starts to slide in.
engine::Task<> ShelfCanvasController::SlideIn(engine::CancellationToken token) {
    co_await engine::Delay(kSlideSeconds, token);
    if (!shelfButtonRectTransform || isHidden) co_return;
    if (engine::Assets::Exists<engine::AudioClip>(kBadgeClip)) {
        auto source = shelfButtonRectTransform->object().GetComponent<engine::AudioSource>();
        // The source is added on first use and found again by later slide-ins, so they do not pile
        // up components.
        if (!source) source = shelfButtonRectTransform->object().AddComponent<engine::AudioSource>();
        if (auto clip = engine::Assets::Load<engine::AudioClip>(kBadgeClip)) source->PlayOneShot(clip);
    }
    SlideTo(0, 0);
}

void ShelfCanvasController::SlideTo(float y, float delay) {
    if (!shelfButtonRectTransform) return;
    engine::Ref<engine::RectTransform> rect = shelfButtonRectTransform;
    // Ends an earlier slide of the same object, so that two tweens do not pull it to different
    // places. SetTarget below ties the new tween to that object for the next Kill.
    engine::Tweens::Kill(rect->object());
    // Both callbacks hold the reference and test it on each call, since the button can go away
    // while the tween runs.
    engine::Tweens::To([rect] { return rect ? rect->AnchoredPosition() : engine::Vector2{}; },
                       [rect](engine::Vector2 p) { if (rect) rect->SetAnchoredPosition(p); }, engine::Vector2{0, y},
                       kSlideSeconds)
        .SetEase(engine::Ease::OutSine)
        .SetDelay(delay)
        .SetTarget(rect->object());
}

void ShelfCanvasController::ShowShelfSilently() {
    isHidden = false;
    SlideTo(0, 0);
}

void ShelfCanvasController::HideShelf() {
    isHidden = true;
    // The badge's height, when there is one, only sets how far to go; SlideTo still moves the
    // button. A badge 120 high sends the button to y -120.
    engine::Ref<engine::RectTransform> rect = badge ? badge->object().GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
    if (!rect) rect = shelfButtonRectTransform;
    SlideTo(rect ? -rect->SizeDelta().y : 0, 0);
}

void ShelfCanvasController::OnShelfButtonPressed() {
    OnShelfButtonClicked().Invoke();
    PlayClick();
    OnShelfParentalGateOpened().Invoke();
    auto* gate = ParentalGateMath::instance.Get();
    if (!gate) {
        engine::Log::Error("[ShelfCanvasController] No parental gate; the shelf stays shut");
        return;
    }
    // The gate answers later, so its callback keeps a reference that can be tested then instead of
    // a bare this.
    engine::Ref<ShelfCanvasController> self = engine::RefTo(this);
    gate->Show(
        [self] {
            OnShelfParentalGatePassed().Invoke();
            if (auto* controller = self.Get()) controller->ChangeSceneWithTransition(kShelfScene);
        },
        [] {}, true);
}

void ShelfCanvasController::ChangeSceneWithTransition(const std::string& sceneName) {
    if (auto transition = frame::SceneTransition::_instance()) {
        // The transition loads the scene itself; the return keeps the plain load below from
        // loading it again.
        engine::Routines::Start(this, transition->LoadSceneAsyncWithTransition(sceneName, 1.0f));
        return;
    }
    engine::SceneManager::LoadScene(sceneName);
}

ENGINE_REGISTER(ShelfCanvasController, "Services.ShelfCanvasController") {
    t.Field("shelfButtonRectTransform", &ShelfCanvasController::shelfButtonRectTransform);
    t.Field("image", &ShelfCanvasController::image);
    t.Field("badge", &ShelfCanvasController::badge);
    t.Method("OnShelfButtonPressed", &ShelfCanvasController::OnShelfButtonPressed);
    t.Method("TryShowShelf", &ShelfCanvasController::TryShowShelf);
    t.Method("ShowShelfSilently", &ShelfCanvasController::ShowShelfSilently);
    t.Method("HideShelf", &ShelfCanvasController::HideShelf);
}

}  // namespace services
