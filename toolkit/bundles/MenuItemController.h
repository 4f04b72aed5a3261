#pragma once
#include <string>

#include "engine/bundle/Bundle.h"
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "engine/task/Routine.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

// A menu icon whose content comes as a bundle: it fetches the bundle with a progress bar, fills
// the bar up after a fresh download and then opens the bundle's first scene.
class MenuItemController : public engine::Component {
    ENGINE_REFLECT(MenuItemController);

public:
    static constexpr const char* kSmallIconsParent = "IconsMiniGames";
    static constexpr const char* kProgressChild = "progress";
    static constexpr float kFillUpSeconds = 5.0f;  // for a bar going from empty to full

    std::string nameOfDownloadingScene;
    engine::TemplateRef progresBarTemplate;
    engine::Object progresBar;

    void Start() override;

    void DownloadContent();
    void ShowProgress(float progress);
    void OnAssetBundleLoaded(engine::Bundle bundle, bool isCached);
    void OnAssetBundleFailed();
    // Opens, with the black fade, every scene of the held bundle whose name holds nameOfScene.
    void LoadScene(const std::string& nameOfScene);
    engine::Routine LoadScene(engine::Bundle bundle, bool isCached);

    // The fill image of a bar's "progress" child, or none.
    static engine::Ref<engine::UiImage> ProgressImage(engine::Object bar);
};

}  // namespace toolkit
