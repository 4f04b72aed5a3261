/*
 * Holds a list of options and a selected index, and builds a temporary popup to choose from.
 * Changes made through the setters go through Set, which clamps the index, updates the caption and
 * then raises the event. Show creates two objects under the root canvas, a full-size shade and the
 * list, and Hide destroys both; the list_ handle doubles as the expanded flag. A row's click leads
 * back into SetValue and then Hide.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(Dropdown, "Engine.UI.Dropdown") {
    t.Base<Selectable>();
    t.Property("options", &Dropdown::OptionTexts, &Dropdown::SetOptionTexts);
    // Bound to the member itself, so a value written this way is not clamped and raises no event.
    t.Field("value", &Dropdown::value_);
    t.Field("captionText", &Dropdown::caption_);
    t.Field("onValueChanged", &Dropdown::onValueChanged_);
    t.Method("Show", &Dropdown::Show);
    t.Method("Hide", &Dropdown::Hide);
}

std::vector<std::string> Dropdown::OptionTexts() const {
    std::vector<std::string> out;
    for (auto& o : options_) out.push_back(o.text);
    return out;
}

// Unlike ClearOptions this keeps value_, so the selected index survives a replacement of the
// texts. The new options carry no images.
void Dropdown::SetOptionTexts(std::vector<std::string> texts) {
    options_.clear();
    AddOptions(texts);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOption(DropdownOption option) {
    options_.push_back(std::move(option));
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::SetCaption(Ref<Label> label) {
    caption_ = label;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!caption_) return;
    // The index can lie outside the list, for example after SetOptionTexts with fewer entries; the
    // caption is then blank.
    caption_->SetText(value_ >= 0 && value_ < static_cast<int>(options_.size()) ? options_[static_cast<size_t>(value_)].text
                                                                                : std::string());
}

// With three options a value of 7 becomes 2 and -1 becomes 0; with none the result is 0. Setting
// the current index again refreshes the caption but raises no event. The caption is updated before
// listeners run, so they see the new text.
void Dropdown::Set(int value, bool notify) {
    value = options_.empty() ? 0 : std::clamp(value, 0, static_cast<int>(options_.size()) - 1);
    if (value == value_) {
        RefreshShownValue();
        return;
    }
    value_ = value;
    RefreshShownValue();
    if (notify) onValueChanged_.Invoke(value_);
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::OnPointerClick(const PointerEvent&) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

// The popup hangs under the root canvas, not under this object, so it would stay on screen if it
// were not closed here.
void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnDestroy() { Hide(); }

std::vector<Object> Dropdown::ListItems() const {
    std::vector<Object> out;
    if (!list_) return out;
    for (auto child : list_.transform().Children()) out.push_back(child.object());
    return out;
}

void Dropdown::Show() {
    if (IsExpanded() || !IsActiveAndEnabled() || options_.empty()) return;
    auto self = RectTransform::Of(object());
    auto canvas = self ? self->GetCanvas() : Ref<Canvas>();
    auto root = canvas ? canvas->RootCanvas() : Ref<Canvas>();
    // Checked before anything is created, so a failed Show leaves no half-built popup behind.
    if (!self || !root) return;
    Transform rootTransform = root->transform();

    // A shade over the whole canvas catches taps outside the list and closes it.
    blocker_ = Object::Create("Dropdown Blocker", rootTransform);
    auto blockerRect = blocker_.AddComponent<RectTransform>();
    blockerRect->SetAnchors({0, 0}, {1, 1});
    blockerRect->SetSizeDelta({0, 0});
    blockerRect->SetAnchoredPosition({0, 0});
    auto blockerCanvas = blocker_.AddComponent<Canvas>();
    blockerCanvas->SetOverrideSorting(true);
    // One below the list, so the shade covers the rest of the canvas but not the rows.
    blockerCanvas->SetSortingOrder(kListSortingOrder - 1);
    blocker_.AddComponent<GraphicRaycaster>();
    // The image is invisible and serves to give the raycaster an element to hit.
    blocker_.AddComponent<UiImage>()->SetColor(Color::Clear());
    auto blockerButton = blocker_.AddComponent<Button>();
    // The listeners capture a Ref and check it on each click, because the popup's objects are
    // separate from the dropdown, which may be gone by then.
    Ref<Dropdown> me(this);
    blockerButton->OnClick().AddListener([me] {
        if (auto* d = me.Get()) d->Hide();
    });

    // The list hangs below the element, one row per option, each as tall as the element.
    Vector2 size = self->Size();
    list_ = Object::Create("Dropdown List", rootTransform);
    auto listRect = list_.AddComponent<RectTransform>();
    auto listCanvas = list_.AddComponent<Canvas>();
    listCanvas->SetOverrideSorting(true);
    listCanvas->SetSortingOrder(kListSortingOrder);
    list_.AddComponent<GraphicRaycaster>();
    list_.AddComponent<UiImage>()->SetColor(Color::White());
    auto corners = self->WorldCorners();
    // World corner converted to root canvas space, the space in which the list is placed.
    Vector3 bottomLeft = rootTransform.InverseTransformPoint(corners[0]);
    auto rootRect = root->GetComponent<RectTransform>();
    Rect rr = rootRect ? rootRect->GetRect() : Rect{};
    float rows = static_cast<float>(options_.size());
    listRect->SetAnchors({0, 0}, {0, 0});
    listRect->SetPivot({0, 1});
    listRect->SetSizeDelta({size.x, size.y * rows});
    // The anchors sit at the root's lower left corner, so the root rectangle's origin is
    // subtracted. With an origin of (-640, -360), a corner at (-100, 50) gives (540, 410). The
    // pivot (0, 1) puts the list's top left there, so it extends downwards.
    listRect->SetAnchoredPosition({bottomLeft.x - rr.x, bottomLeft.y - rr.y});
    for (size_t i = 0; i < options_.size(); ++i) {
        Object row = Object::Create("Item " + std::to_string(i) + ": " + options_[i].text, list_.transform());
        auto rowRect = row.AddComponent<RectTransform>();
        rowRect->SetAnchors({0, 1}, {1, 1});
        rowRect->SetPivot({0.5f, 1});
        rowRect->SetSizeDelta({0, size.y});
        // Rows are anchored to the list's top edge and step down by the element's height: at
        // height 30, row 2 sits at -60, and four rows fill the list's 120.
        rowRect->SetAnchoredPosition({0, -size.y * static_cast<float>(i)});
        auto background = row.AddComponent<UiImage>();
        background->SetColor(static_cast<int>(i) == value_ ? Color{0.85f, 0.9f, 1, 1} : Color::White());
        auto button = row.AddComponent<Button>();
        // Copied for the capture, since the loop variable is gone when the click comes.
        int index = static_cast<int>(i);
        button->OnClick().AddListener([me, index] {
            if (auto* d = me.Get()) {
                // The value is set first, so value listeners run while the list still counts as
                // expanded.
                d->SetValue(index);
                d->Hide();
            }
        });
        Object text = Object::Create("Text", row.transform());
        auto textRect = text.AddComponent<RectTransform>();
        textRect->SetAnchors({0, 0}, {1, 1});
        // With stretched anchors the size is relative to the row: the text is 20 units narrower
        // and equally tall.
        textRect->SetSizeDelta({-20, 0});
        auto label = text.AddComponent<Label>();
        label->SetText(options_[i].text);
        // Option text is shown as written, with no markup applied.
        label->SetRichText(false);
        // Touches pass the text and land on the row's image, which shares its object with the
        // button.
        label->SetRaycastTarget(false);
        label->SetAnchor(TextAnchor::MiddleLeft);
        if (caption_) label->SetFontSize(caption_->FontSize());
    }
}

// Can be called at any time, as disabling and destroying do whether or not the list is open.
// Clearing the handles makes IsExpanded false at once, so a following Show builds a new popup.
void Dropdown::Hide() {
    if (list_) Object::Destroy(list_);
    if (blocker_) Object::Destroy(blocker_);
    list_ = {};
    blocker_ = {};
}

}  // namespace engine
