#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "services/parents/PageData.h"

namespace services {

namespace ForParents {
// The season the themed-mode row of the settings page names.
enum class ThematicMode { Halloween = 0, Christmas = 1 };
}  // namespace ForParents

// The rotations the parents' area allows while it runs.
struct ForParentsSceneOrientation {
    ENGINE_REFLECT(ForParentsSceneOrientation);
    bool OrientationLeft = true;
    bool OrientationRight = true;
    bool OrientationTop = true;
    bool OrientationBottom = true;
};

// The parents' area configuration: the first page, the pages left out, the rows of the
// settings page and the scene's own rotation rule.
class ForParentsSettings : public engine::DataAsset {
    ENGINE_REFLECT(ForParentsSettings);

public:
    static constexpr const char* kResourceName = "ForParentsSettings";

    std::shared_ptr<PageData> ActivePage;
    std::vector<std::shared_ptr<PageData>> HiddenPages;
    bool HasMusicSwitch = true;
    bool HasSFXSwitch = false;
    bool HasThematicModeToggle = false;
    ForParents::ThematicMode ThematicMode = ForParents::ThematicMode::Halloween;
    bool HasOrientationButtons = false;

    bool _hasOwnOrientation = false;
    ForParentsSceneOrientation _forParentsSceneOrientation;

    bool IsHidden(const std::shared_ptr<PageData>& page) const;

    // With its own rotation rule only: remembers the device's rotation switches and orientation
    // and applies the rule; ResetOrientation gives back what was remembered.
    void ApplyOrientation();
    void ResetOrientation();
    std::string GetThematicToggleLabel() const;

private:
    engine::ScreenOrientation _originalOrientation = engine::ScreenOrientation::AutoRotation;
    bool _originalLeft = true;
    bool _originalRight = true;
    bool _originalTop = true;
    bool _originalUpsideDown = true;
};

}  // namespace services
