#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace engine {
class LayoutElement;
class RectTransform;
class ScrollView;
class VerticalLayoutGroup;
}  // namespace engine

namespace services {

class MenuItemAdjuster;

// The parents' area menu panel: a fixed column beside the page when the screen lies
// sideways, a panel that slides in over the page from the top bar when it stands upright.
class MenuAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(MenuAdjuster);

public:
    static constexpr float s_itemsPaddingRight = 34;
    static constexpr float s_itemsVerticalPaddingTop = 80;
    static constexpr float s_itemsHorizontalPaddingTop = 48;
    static constexpr float s_itemsHorizontalPhonePaddingTop = 50;
    static constexpr float s_tabletMenuWidth = 216;
    static constexpr float s_phoneMenuWidth = 636;
    static constexpr float kMinMenuWidth = 160;
    static constexpr float kBackRowHeight = 160;
    static constexpr float kMenuHeight = 1440;

    engine::Object _menuTop;
    engine::Ref<engine::RectTransform> _back;
    engine::Ref<engine::ScrollView> _viewport;
    engine::Ref<engine::VerticalLayoutGroup> _menuItemsContainer;
    engine::Object _fadeButton;

    // A panel shown again after the screen turned may keep its size and report nothing, so
    // showing it asks for a pass too (a pass for an unchanged screen does nothing).
    void OnEnable() override;
    void UpdateLayout() override;
    void ApplyVerticalLayout();
    void ApplyHorizontalLayout();
    void SwitchMenu();
    void SetScrollRectState();
    float MenuTopHeight() const;

    // The share of the screen's width the slid-in menu takes upright.
    static float VerticalMenuShare(float aspectRatio, bool tablet);
    // The scale of the sideways phone menu for a screen of that size.
    static float HorizontalPhoneScale(float screenWidth, float screenHeight);

private:
    engine::Transform BackRow() const;
    engine::Ref<engine::LayoutElement> BackRowElement() const;
    engine::Ref<engine::VerticalLayoutGroup> BackHolder() const;
    engine::Ref<engine::LayoutElement> MenuElement() const;
    std::vector<engine::Ref<MenuItemAdjuster>> Entries() const;
    void SetEntriesNameState(bool state);
    void SetScales(float scale);
    void SetMenuWidth(float width);

    // The screen of the last pass. The slid-in panel reports a new size as it comes in, and a
    // pass then would shut it again; the arrangement changes only with the screen.
    int _laidOutWidth = 0;
    int _laidOutHeight = 0;
};

}  // namespace services
