#pragma once
#include <set>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "frame/mainmenu/ComingSoonPopup.h"
#include "frame/mainmenu/Scroll.h"

namespace frame {

// The menu's touch gate: whether a window may still start a room load, and which popups
// currently hold the panorama still.
class MainMenuController : public engine::Component {
    ENGINE_REFLECT(MainMenuController);

public:
    static constexpr const char* kComingSoonBlocker = "Soon";
    static constexpr const char* kThematicBlocker = "Themed";

    // True from the moment a menu is created until one of its windows starts a room load.
    static inline bool TouchIsEnable = false;

    engine::Ref<ComingSoonPopup> _comingSoonPopup;
    engine::Ref<Scroll> _scroll;

    void OnPopupActiveChaned(const std::string& popupName, bool isActive);
    void OnComingSoonActiveChanged(bool isActive);
    void OnThematicPopapActiveChanged(bool isActive);
    bool IsBlocked() const { return !_scrollBlockers.empty(); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    std::set<std::string> _scrollBlockers;
    engine::EventToken _comingSoonToken = 0;
};

}  // namespace frame
