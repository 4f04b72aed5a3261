/*
 * Plays the intro, then downloads the product bundle before the next scene opens. SetAnimation
 * hooks the skeleton's completion to OnEndSkeletonTrigger, which starts the download and a
 * deadline routine side by side. Success leads to sceneToLoad, failure or the deadline to the main
 * menu. These paths meet in Leave, where the _leaving flag lets just the first of them open a
 * scene.
 */
#include "frame/startup/CustomIntroScene.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiImage.h"
#include "frame/audio/SoundEffect.h"
#include "frame/scenes/SceneTransition.h"
#include "frame/scenes/ScenesManager.h"
#include "toolkit/bundles/AssetBundleManager.h"
#include "toolkit/bundles/BundlesController.h"

namespace frame {
namespace {

void OpenWithFade(engine::Component* host, const std::string& scene) {
    if (auto canvas = SceneTransition::_instance())
        engine::Routines::Start(host, canvas->LoadSceneAsyncWithTransition(scene, InitialSettings::kSceneFadeDuration));
}

}  // namespace

ENGINE_REGISTER(CustomIntroScene, "WendaKolp.Structure.CustomIntroScene") {
    t.Base<InitialSettings>();
    t.Field("skeletonIntro", &CustomIntroScene::skeletonIntro);
    t.Field("CanvasGO", &CustomIntroScene::CanvasGO);
    t.Field("progresBar", &CustomIntroScene::progresBar);
    t.Field("progresBarTemplate", &CustomIntroScene::progresBarTemplate);
}

// The base Start calls this last, when the intro has already begun. If it returns early the
// download still runs, and ShowProgress does nothing while progresBar is empty.
void CustomIntroScene::StartGame() {
    if (!CanvasGO || !progresBarTemplate.IsSet()) {
        engine::Log::Warning("[CustomIntroScene] No canvas or progress bar template; the download shows no progress");
        return;
    }
    progresBar = progresBarTemplate.Instantiate(CanvasGO.transform(), false);
    if (!progresBar) return;
    progresBar.transform().SetLocalScale({1, 1, 1});
    // Hidden until the first progress report.
    progresBar.AddComponent<engine::CanvasGroup>()->SetAlpha(0);
}

// Differs from the base version in that completion leads to the download and not straight to the
// next scene.
engine::Routine CustomIntroScene::SetAnimation() {
    engine::Object holder = engine::Object::Create("Intro Skeleton");
    skeletonIntro = holder.AddComponent<engine::Skeleton>();
    if (auto data = skeletonDataAsset.Get()) skeletonIntro->SetData(std::move(data));
    else if (skeletonDataAsset.IsSet()) engine::Log::Error("[CustomIntroScene] Intro skeleton data missing: " + skeletonDataAsset.path);
    skeletonIntro->State().UserEvent().Add(
        [this](engine::TrackEntry entry, const engine::AnimationEvent& e) { OnUserDefinedEvent(entry, e); }, this);
    // Not looped: the download begins when this single play completes.
    skeletonIntro->SetAnimation(1, kIntroAnimation, false);
    skeletonIntro->State().Completed().Add([this](engine::TrackEntry entry) { OnEndSkeletonTrigger(entry); }, this);
    // audioController is filled by SetupSoundManager, which Start calls before this routine.
    if (auto bg = PlayFromList("bg", audioFiles)) SoundEffect::PlaySound(audioController, bg, 1, false);
    co_await engine::NextFrame();
}

void CustomIntroScene::OnEndSkeletonTrigger(engine::TrackEntry) {
    auto controller = engine::Assets::Load<toolkit::BundlesController>(toolkit::BundlesController::kAssetPath);
    if (!controller) {
        engine::Log::Error("[CustomIntroScene] No BundlesController; the product bundle cannot be named");
        // Returning here also skips the deadline routine, as the failure path has already chosen
        // the main menu.
        OnDownloadFailed();
        return;
    }
    // The callbacks hold a handle because the component can be gone while the download still runs;
    // they then do nothing.
    auto self = engine::RefTo(this);
    engine::Routines::Start(
        this, toolkit::AssetBundleManager::DownloadBundle(
                  controller->productName, [self](float progress) { if (self) self->ShowProgress(progress); },
                  [self](engine::Bundle bundle, bool wasCached) { if (self) self->OnDownloadCompleted(bundle, wasCached); },
                  [self] { if (self) self->OnDownloadFailed(); }));
    engine::Routines::Start(this, OpenMenuAtDeadline());
}

engine::Routine CustomIntroScene::OpenMenuAtDeadline() {
    co_await engine::DelayUnscaled(kDownloadDeadline);
    // For a download finished after 4 seconds, the routine wakes at 15, finds the flag set and
    // ends before it logs.
    if (_leaving) co_return;
    engine::Log::Message("Download too slow; opening the main menu");
    Leave(ScenesManager::kMainMenuSceneName);
}

void CustomIntroScene::Leave(const std::string& scene) {
    if (_leaving) return;
    // Set before the fade starts, so a result that arrives during the fade cannot start a second
    // one.
    _leaving = true;
    OpenWithFade(this, scene);
}

void CustomIntroScene::ShowProgress(float progress) {
    if (!progresBar) return;
    if (auto group = progresBar.GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    engine::Transform child = progresBar.transform().FindDeep(kProgressChild);
    // The empty Ref gives both branches one type; a bar without the child or its image simply
    // shows no fill.
    if (auto image = child ? child.object().GetComponent<engine::UiImage>() : engine::Ref<engine::UiImage>())
        image->SetFillAmount(progress);
}

// A cached bundle and a fresh one lead to the same scene, so both arguments are ignored.
void CustomIntroScene::OnDownloadCompleted(engine::Bundle, bool) { Leave(sceneToLoad); }

// Without the content the game still plays what it ships with.
void CustomIntroScene::OnDownloadFailed() {
    engine::Log::Message("Download failed");
    Leave(ScenesManager::kMainMenuSceneName);
}

}  // namespace frame
