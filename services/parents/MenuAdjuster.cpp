/*
 * Lays out the side menu for the current screen and slides it in and out when the screen is
 * upright. UpdateLayout first brings the parts back to a common base, then ApplyVerticalLayout or
 * ApplyHorizontalLayout adjusts them from there. The horizontal menu takes part in its parent's
 * layout and stays visible; the vertical one is left out of that layout, starts closed and is
 * toggled by SwitchMenu. Helpers give empty refs for missing scene parts, so callers test them
 * before use.
 */
#include "services/parents/MenuAdjuster.h"

#include <algorithm>

#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "services/parents/MenuItemAdjuster.h"
#include "toolkit/screen/ScreenUtils.h"
#include "toolkit/ui/WKTweener.h"

namespace services {

using engine::Ref;
using engine::TextAnchor;

ENGINE_REGISTER(MenuAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.MenuAdjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_menuTop", &MenuAdjuster::_menuTop);
    t.Field("_back", &MenuAdjuster::_back);
    t.Field("_viewport", &MenuAdjuster::_viewport);
    t.Field("_menuItemsContainer", &MenuAdjuster::_menuItemsContainer);
    t.Field("_fadeButton", &MenuAdjuster::_fadeButton);
    t.Method("SwitchMenu", &MenuAdjuster::SwitchMenu);
    t.Method("SetScrollRectState", &MenuAdjuster::SetScrollRectState);
}

namespace {

float ScreenWidth() { return static_cast<float>(engine::Screen::Width()); }
float ScreenHeight() { return static_cast<float>(engine::Screen::Height()); }

void SetScale(engine::Transform t, float scale) {
    if (t) t.SetLocalScale({scale, scale, 1});
}

}  // namespace

// The aspect ratio is tested before the device kind, so at 2.5 or more even a tablet gets 0.7. At
// 2.4 a tablet gets 0.35 and a phone 0.6.
float MenuAdjuster::VerticalMenuShare(float aspectRatio, bool tablet) {
    if (aspectRatio >= 2.5f) return 0.7f;
    return tablet ? 0.35f : 0.6f;
}

// The divisor is the screen's width once its height is brought to 1080. A 2160 by 1080 screen
// gives kMenuHeight / 2160, and a relatively wider one gives a smaller scale. A size of zero or
// less yields 1, which avoids dividing by zero.
float MenuAdjuster::HorizontalPhoneScale(float screenWidth, float screenHeight) {
    if (screenHeight <= 0 || screenWidth <= 0) return 1;
    return kMenuHeight / (screenWidth * 1080.0f / screenHeight);
}

// The back button sits two levels below its row: the parent is the holder that BackHolder looks
// at, and the grandparent is the row.
engine::Transform MenuAdjuster::BackRow() const {
    if (!_back) return {};
    auto holder = _back->transform().Parent();
    return holder ? holder.Parent() : engine::Transform();
}

Ref<engine::LayoutElement> MenuAdjuster::BackRowElement() const {
    auto row = BackRow();
    return row ? row.object().GetComponent<engine::LayoutElement>() : Ref<engine::LayoutElement>();
}

Ref<engine::VerticalLayoutGroup> MenuAdjuster::BackHolder() const {
    if (!_back) return {};
    auto holder = _back->transform().Parent();
    return holder ? holder.object().GetComponent<engine::VerticalLayoutGroup>() : Ref<engine::VerticalLayoutGroup>();
}

Ref<engine::LayoutElement> MenuAdjuster::MenuElement() const { return GetComponent<engine::LayoutElement>(); }

// Gathered from the children on each call instead of being cached, so entries added or removed
// since the last call are taken into account.
std::vector<Ref<MenuItemAdjuster>> MenuAdjuster::Entries() const {
    std::vector<Ref<MenuItemAdjuster>> entries;
    if (!_menuItemsContainer) return entries;
    for (auto child : _menuItemsContainer->transform().Children()) {
        if (auto entry = child.object().GetComponent<MenuItemAdjuster>()) entries.push_back(entry);
    }
    return entries;
}

void MenuAdjuster::SetEntriesNameState(bool state) {
    if (_back) {
        if (auto back = _back->GetComponent<MenuItemAdjuster>()) back->SetNameState(state);
    }
    for (auto& entry : Entries()) entry->SetNameState(state);
}

// Scales the contents and not the menu itself, whose width is set separately through SetMenuWidth.
void MenuAdjuster::SetScales(float scale) {
    if (auto holder = BackHolder()) SetScale(holder->transform(), scale);
    if (_menuItemsContainer) SetScale(_menuItemsContainer->transform(), scale);
}

// Giving both the same value keeps the parent's layout from squeezing the menu below its preferred
// width.
void MenuAdjuster::SetMenuWidth(float width) {
    if (auto element = MenuElement()) {
        element->SetPreferredWidth(width);
        element->SetMinWidth(width);
    }
}

float MenuAdjuster::MenuTopHeight() const {
    auto rect = _menuTop ? engine::RectTransform::Of(_menuTop) : Ref<engine::RectTransform>();
    return rect ? rect->Height() : 0;
}

void MenuAdjuster::OnEnable() {
    Adjuster::OnEnable();
    OnRectTransformDimensionsChange();
}

void MenuAdjuster::UpdateLayout() {
    // Without this test a repeated call at the same size would close an upright menu that had just
    // been opened, because ApplyVerticalLayout deactivates it.
    if (engine::Screen::Width() == _laidOutWidth && engine::Screen::Height() == _laidOutHeight) return;
    // Stored before the work starts, so a call made from within the changes below returns at once.
    _laidOutWidth = engine::Screen::Width();
    _laidOutHeight = engine::Screen::Height();
    // From here to the choice of layout, traces of the previous one are undone, such as the hidden
    // back row or the 0.6 scale of an upright tablet.
    if (auto row = BackRow()) row.object().SetActive(true);
    if (_fadeButton) _fadeButton.SetActive(false);
    SetScale(transform(), 1);
    if (auto row = BackRowElement()) row->SetMinHeight(kBackRowHeight);
    if (auto holder = BackHolder()) holder->SetChildAlignment(TextAnchor::MiddleRight);
    SetScales(1);
    if (_menuItemsContainer) {
        _menuItemsContainer->SetChildAlignment(TextAnchor::UpperRight);
        // This is a local copy, so nothing changes until SetPadding. Top and left are reset from
        // the bottom value, the one side that neither layout alters.
        auto padding = _menuItemsContainer->GetPadding();
        padding.right = s_itemsPaddingRight;
        padding.top = padding.bottom;
        padding.left = padding.bottom;
        _menuItemsContainer->SetPadding(padding);
    }
    if (_viewport) _viewport->SetVertical(true);
    if (IsHorizontal()) ApplyHorizontalLayout();
    else ApplyVerticalLayout();
}

void MenuAdjuster::ApplyVerticalLayout() {
    if (Enabled() && _menuTop) transform().SetSiblingIndex(_menuTop.transform().SiblingIndex() + 1);
    object().SetActive(false);
    if (_menuTop) _menuTop.SetActive(true);
    // Taken out of the parent's layout so that the size and position set below are kept.
    if (auto element = MenuElement()) element->SetIgnoreLayout(true);

    const float w = ScreenWidth();
    const float h = ScreenHeight();
    const bool tablet = IsTablet();
    const float share = VerticalMenuShare(toolkit::ScreenUtils::ScreenUtils::GetAspectRatio(), tablet);
    if (auto rect = engine::RectTransform::Of(object())) {
        // The width is worked out in units where the screen is kMenuHeight high. A 1080 by 2160
        // screen with a share of 0.6 gets 0.5 * 0.6 = 0.3 of kMenuHeight. A height of zero gives
        // zero width instead of a division by zero.
        rect->SetSizeDelta({h > 0 ? w * kMenuHeight / h * share : 0, kMenuHeight});
        rect->SetAnchoredPosition({0, 0});
    }
    if (_menuItemsContainer) {
        _menuItemsContainer->SetChildAlignment(TextAnchor::UpperLeft);
        auto padding = _menuItemsContainer->GetPadding();
        padding.top = s_itemsVerticalPaddingTop;
        padding.left = s_itemsVerticalPaddingTop;
        // A tablet keeps the top value set above, while a phone replaces both sides.
        if (tablet) {
            padding.left = 0;
        } else {
            padding.top = 120;
            padding.left = s_itemsPaddingRight;
        }
        _menuItemsContainer->SetPadding(padding);
    }
    if (tablet) {
        SetMenuWidth(381.6f);
        // 129.6 is 216 * 0.6, the row height ApplyHorizontalLayout also starts from, at the scale
        // set below. The row itself is not scaled, only the holder in it, so the height and the
        // scale must change together.
        if (auto row = BackRowElement()) row->SetMinHeight(129.6f);
        if (auto holder = BackHolder()) holder->SetChildAlignment(TextAnchor::MiddleLeft);
        SetScales(0.6f);
    } else if (_menuItemsContainer) {
        SetScale(_menuItemsContainer->transform(), 0.75f);
    }
    SetEntriesNameState(true);
    // UpdateLayout shows the row again before it applies the next layout.
    if (auto row = BackRow()) row.object().SetActive(false);
}

void MenuAdjuster::ApplyHorizontalLayout() {
    if (Enabled()) transform().SetAsFirstSibling();
    object().SetActive(true);
    if (_menuTop) _menuTop.SetActive(false);
    if (auto element = MenuElement()) element->SetIgnoreLayout(false);

    const bool phone = !IsTablet();
    // Stays 1 on a tablet. On a phone the same factor goes into the menu width, the back row
    // height and the contents, which keeps their proportions.
    float k = 1;
    if (phone) {
        k = HorizontalPhoneScale(ScreenWidth(), ScreenHeight());
        SetMenuWidth(k * s_phoneMenuWidth);
        if (auto row = BackRowElement()) row->SetMinHeight(k * 216);
        if (auto holder = BackHolder()) holder->SetChildAlignment(TextAnchor::MiddleLeft);
    } else {
        SetMenuWidth(s_tabletMenuWidth);
    }
    if (_menuItemsContainer) {
        if (phone) _menuItemsContainer->SetChildAlignment(TextAnchor::UpperLeft);
        auto padding = _menuItemsContainer->GetPadding();
        padding.top = phone ? s_itemsHorizontalPhonePaddingTop : s_itemsHorizontalPaddingTop;
        _menuItemsContainer->SetPadding(padding);
    }
    SetEntriesNameState(phone);
    SetScales(k);
    // Comes last because k can bring a phone's width below the minimum. Only the width is raised;
    // the contents keep scale k.
    if (auto element = MenuElement(); element && element->MinWidth() < kMinMenuWidth) SetMenuWidth(kMinMenuWidth);
}

// Goes by the menu's own active flag to decide between opening and closing. The horizontal menu is
// permanently shown, so there is nothing to switch.
void MenuAdjuster::SwitchMenu() {
    if (IsHorizontal()) return;
    if (object().ActiveSelf()) {
        toolkit::WKTweener::HideWithSlide(transform());
        if (_fadeButton) _fadeButton.SetActive(false);
    } else {
        toolkit::WKTweener::ShowWithSlide(transform());
        if (_fadeButton) {
            _fadeButton.SetActive(true);
            // Directly behind the menu, so a tap beside the menu closes it.
            int menuIndex = transform().SiblingIndex();
            // Moving the button from before the menu shifts the menu down one place, hence the two
            // targets. With the menu at 3, a button at 1 goes to 2 and the menu ends at 3; a
            // button at 5 goes to 3 and pushes the menu to 4.
            int fadeIndex = _fadeButton.transform().SiblingIndex();
            _fadeButton.transform().SetSiblingIndex(fadeIndex < menuIndex ? menuIndex - 1 : menuIndex);
        }
    }
    for (auto& entry : Entries()) entry->UpdateLayout();
}

void MenuAdjuster::SetScrollRectState() {
    if (!_viewport || !_menuItemsContainer) return;
    auto content = engine::RectTransform::Of(_menuItemsContainer->object());
    auto view = engine::RectTransform::Of(_viewport->object());
    if (!content || !view) return;
    // Scrolling is allowed once the entries are at least as tall as the view: 900 in a view of 800
    // scrolls, 700 does not.
    _viewport->SetVertical(content->Height() >= view->Height());
}

}  // namespace services
