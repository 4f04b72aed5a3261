/*
 * Fills one menu entry with its icon, names and click handler, and shows or hides its page and
 * highlight bar together. Init wires the entry up, after which Activate and ResetItem switch it on
 * and off. The layout pass chooses between a small name with a narrow, rounded bar and a large
 * name with a wide, square one, and leaves the bar's shown or hidden state alone.
 */
#include "services/parents/MenuItemAdjuster.h"

#include "engine/scene/Reflection.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace services {

using engine::RectTransform;

ENGINE_REGISTER(MenuItemAdjuster, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.MenuItemAdjuster") {
    t.Base<toolkit::Adjuster>();
    t.Field("_button", &MenuItemAdjuster::_button);
    t.Field("_itemName", &MenuItemAdjuster::_itemName);
    t.Field("_smallName", &MenuItemAdjuster::_smallName);
    t.Field("_pointer", &MenuItemAdjuster::_pointer);
    t.Method("UpdateLayoutManually", &MenuItemAdjuster::UpdateLayoutManually);
}

void MenuItemAdjuster::Init(engine::Object page, std::shared_ptr<engine::Sprite> icon, Callback onClick,
                            const std::string& name) {
    if (_itemName) _itemName->SetText(name);
    if (_smallName) _smallName->SetText(name);
    Page = page;
    if (!_button) return;
    if (auto image = _button->Image()) {
        image->SetSprite(icon);
        if (icon) {
            // The entry's own rectangle takes the icon's size, so an icon of 96 by 80 gives a size
            // delta of 96 by 80. Without an icon the previous size stays.
            if (auto rect = RectTransform::Of(object())) rect->SetSizeDelta({icon->GetRect().width, icon->GetRect().height});
        }
    }
    // A repeated Init drops the earlier listener first, otherwise one click would run both the old
    // and the new callback.
    if (_clickToken != 0) _button->OnClick().RemoveListener(_clickToken);
    engine::Ref<MenuItemAdjuster> self = engine::RefTo(this);
    // The listener tests its reference to the entry and the callback before use, so a click with
    // either one empty does nothing.
    _clickToken = _button->OnClick().AddListener([self, onClick = std::move(onClick)] {
        if (self && onClick) onClick(self);
    });
}

void MenuItemAdjuster::OnDestroy() {
    if (_clickToken != 0 && _button) _button->OnClick().RemoveListener(_clickToken);
    _clickToken = 0;
    Adjuster::OnDestroy();
}

void MenuItemAdjuster::Activate() {
    if (_button) _button->ChangeState();
    if (Page) Page.SetActive(true);
    if (_pointer) _pointer->object().SetActive(true);
}

void MenuItemAdjuster::ResetItem() {
    if (_pointer) _pointer->object().SetActive(false);
    if (Page) Page.SetActive(false);
    if (_button) _button->ResetState();
}

void MenuItemAdjuster::UpdateLayout() {
    // Both names go off first and at most one comes back on. A pass therefore overrides what
    // SetNameState chose, and a caller that wants the large name hidden must hide it again
    // afterwards.
    if (_itemName) _itemName->object().SetActive(false);
    if (_smallName) _smallName->object().SetActive(false);
    auto buttonRect = _button ? RectTransform::Of(_button->object()) : engine::Ref<RectTransform>();
    auto pointerRect = _pointer ? RectTransform::Of(_pointer->object()) : engine::Ref<RectTransform>();
    const bool tablet = IsHorizontalTablet();
    if (tablet && _smallName) _smallName->object().SetActive(true);
    if (!tablet && _itemName) _itemName->object().SetActive(true);
    const float radius = tablet ? s_menuCornersRadius : 0;
    if (_pointer) {
        auto radii = _pointer->CornerRadii();
        // Only corners 1 and 2 follow the layout; the other radii are read back and written
        // unchanged.
        radii[1] = radius;
        radii[2] = radius;
        _pointer->SetCornerRadii(radii);
    }
    if (pointerRect) pointerRect->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, tablet ? kTabletPointerWidth : kPointerWidth);
    // Only the height changes here, the button keeps its horizontal place.
    if (buttonRect) buttonRect->SetAnchoredPosition({buttonRect->AnchoredPosition().x, tablet ? kTabletButtonY : 0});
    // Off and on again so the bar redraws; a hidden bar (an entry not shown) stays hidden.
    if (_pointer && _pointer->object().ActiveSelf()) {
        _pointer->object().SetActive(false);
        _pointer->object().SetActive(true);
    }
}

void MenuItemAdjuster::UpdateLayoutManually() { UpdateLayout(); }

void MenuItemAdjuster::SetNameState(bool state) {
    if (_itemName) _itemName->object().SetActive(state);
}

}  // namespace services
