#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/bundle/Bundle.h"
#include "engine/scene/TemplateRef.h"
#include "frame/startup/InitialSettings.h"

namespace frame {

// The start-up component of builds whose content comes as a downloaded bundle: after the
// intro it fetches the product's bundle with a progress bar and only then opens the next scene.
// A failed download opens the main menu, so the child is never left on the intro; so does a
// download still unfinished kDownloadDeadline seconds (unscaled) after the intro ends, which
// then goes on unseen and is cached for the next start.
class CustomIntroScene : public InitialSettings {
    ENGINE_REFLECT(CustomIntroScene);

public:
    static constexpr const char* kIntroAnimation = "intro";
    static constexpr const char* kProgressChild = "progress";
    static constexpr float kDownloadDeadline = 15.0f;

    engine::Ref<engine::Skeleton> skeletonIntro;
    engine::Object CanvasGO;
    engine::Object progresBar;
    engine::TemplateRef progresBarTemplate;

    void StartGame() override;
    engine::Routine SetAnimation() override;

    void OnEndSkeletonTrigger(engine::TrackEntry entry);
    void OnDownloadCompleted(engine::Bundle bundle, bool wasCached);
    void OnDownloadFailed();
    void ShowProgress(float progress);

private:
    engine::Routine OpenMenuAtDeadline();
    // Opens scene unless a scene was opened already: of the download's end and the deadline,
    // the first wins.
    void Leave(const std::string& scene);

    bool _leaving = false;
};

}  // namespace frame
