/*
 * Runs a menu icon from press to opened scene. Start makes a hidden progress bar, and
 * DownloadContent starts the download, whose progress callbacks reveal and fill that bar. Success
 * leads to the LoadScene routine, which after a fresh download first waits for the bar to fill,
 * then opens the bundle's first scene. The LoadScene overload taking a name works instead on the
 * bundle already held by AssetBundleManager.
 */
#include "toolkit/bundles/MenuItemController.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/scenes/SceneTransition.h"
#include "toolkit/bundles/AssetBundleManager.h"

namespace toolkit {
namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

void OpenWithFade(const std::string& scene) {
    // Without a transition instance the request is dropped and no scene opens.
    if (auto canvas = frame::SceneTransition::_instance())
        canvas->LoadSceneWithTransition(scene, false, 1, engine::Color::Black());
}

}  // namespace

ENGINE_REGISTER(MenuItemController, "EngineUtils.MenuItemController") {
    t.Field("nameOfDownloadingScene", &MenuItemController::nameOfDownloadingScene);
    t.Field("progresBarTemplate", &MenuItemController::progresBarTemplate);
    t.Field("progresBar", &MenuItemController::progresBar);
    t.Method("DownloadContent", &MenuItemController::DownloadContent);
}

void MenuItemController::Start() {
    if (!progresBarTemplate.IsSet()) return;
    progresBar = progresBarTemplate.Instantiate(transform(), false);
    if (!progresBar) return;
    engine::Transform parent = transform().Parent();
    float scale = parent && parent.Name() == kSmallIconsParent ? 0.5f : 1.0f;
    progresBar.transform().SetLocalScale({scale, scale, scale});
    // Alpha 0 keeps the bar invisible until the first progress report, when ShowProgress sets it
    // to 1.
    progresBar.AddComponent<engine::CanvasGroup>()->SetAlpha(0);
}

void MenuItemController::DownloadContent() {
    nameOfDownloadingScene = Lower(nameOfDownloadingScene);
    // The callbacks hold a reference they test before use, so one that arrives after this
    // component is gone does nothing.
    auto self = engine::RefTo(this);
    engine::Routines::Start(
        this, AssetBundleManager::DownloadBundle(
                  nameOfDownloadingScene, [self](float progress) { if (self) self->ShowProgress(progress); },
                  [self](engine::Bundle bundle, bool isCached) { if (self) self->OnAssetBundleLoaded(bundle, isCached); },
                  [self] { if (self) self->OnAssetBundleFailed(); }));
}

void MenuItemController::ShowProgress(float progress) {
    if (!progresBar) return;
    if (auto group = progresBar.GetComponent<engine::CanvasGroup>()) group->SetAlpha(1);
    if (auto image = ProgressImage(progresBar)) image->SetFillAmount(progress);
}

void MenuItemController::OnAssetBundleLoaded(engine::Bundle bundle, bool isCached) {
    engine::Routines::Start(this, LoadScene(bundle, isCached));
}

void MenuItemController::OnAssetBundleFailed() {}

void MenuItemController::LoadScene(const std::string& nameOfScene) {
    engine::Bundle held = AssetBundleManager::activeAssetBundle;
    if (!held.IsValid()) return;
    std::string wanted = Lower(nameOfScene);
    // The match is a substring of the whole path, folders included, ignoring case: "map" matches
    // "Scenes/Map1". An empty name matches every path.
    for (const std::string& path : held.ScenePaths())
        if (Lower(path).find(wanted) != std::string::npos) OpenWithFade(path);
}

engine::Routine MenuItemController::LoadScene(engine::Bundle bundle, bool isCached) {
    if (progresBar && !isCached) {
        if (auto image = ProgressImage(progresBar)) {
            // Only the unfilled part takes time: a bar at 0.8 needs (1 - 0.8) * 5 = 1 second, an
            // empty one the full 5.
            float duration = (1 - image->FillAmount()) * kFillUpSeconds;
            // The getter answers 1, the end value, once the image is gone. The delay below has the
            // tween's length, so the scene opens when the bar is full.
            engine::Tweens::To([image] { return image ? image->FillAmount() : 1.0f; },
                               [image](float fill) { if (image) image->SetFillAmount(fill); }, 1.0f, duration)
                .SetTarget(this);
            co_await engine::Delay(duration);
        }
    }
    std::vector<std::string> scenes = bundle.ScenePaths();
    if (scenes.empty()) {
        engine::Log::Warning("MenuItemController: bundle '" + bundle.Key() + "' holds no scene");
        co_return;
    }
    OpenWithFade(scenes.front());
}

engine::Ref<engine::UiImage> MenuItemController::ProgressImage(engine::Object bar) {
    if (!bar) return {};
    engine::Transform child = bar.transform().FindDeep(kProgressChild);
    return child ? child.object().GetComponent<engine::UiImage>() : engine::Ref<engine::UiImage>();
}

}  // namespace toolkit
