/*
 * Builds the list of downloads from the page's content and lets the user delete entries singly or
 * all at once. Start hides the template item and the delete button, and Init brings them back if
 * there is something to list. A tap goes to OnClick, which arms the item and starts Disarm, or
 * removes it if already armed. Single and bulk deletion both end in RemoveItem, which updates the
 * content before destroying the object.
 */
#include "services/parents/DownloadsFiller.h"

#include "engine/core/Log.h"
#include "engine/device/AlertDialog.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "services/parents/DownloadsContent.h"

namespace services {

using engine::Object;

ENGINE_REGISTER(DownloadsFiller, "WendaKolpUtils.WKToolkitAppIntegration.ForParents.DownloadsFiller") {
    t.Base<PageFiller>();
    t.Field("_heading", &DownloadsFiller::_heading);
    t.Field("_paragraph", &DownloadsFiller::_paragraph);
    t.Field("_deleteButton", &DownloadsFiller::_deleteButton);
    t.Field("_itemContainer", &DownloadsFiller::_itemContainer);
    t.Method("OnDeleteAll", &DownloadsFiller::OnDeleteAll);
}

namespace {

// The item's first child serves as the bin mark; an item without children gives an empty object.
Object BinMarkOf(Object item) {
    auto t = item.transform();
    return t.ChildCount() > 0 ? t.GetChild(0).object() : Object();
}

void Tint(Object item, engine::Color to, engine::Ease ease) {
    if (auto image = item.GetComponent<engine::UiImage>())
        engine::Tweens::Color(image, to, DownloadsFiller::kTintSeconds).SetEase(ease);
}

}  // namespace

std::shared_ptr<DownloadsContent> DownloadsFiller::Content() const {
    return std::dynamic_pointer_cast<DownloadsContent>(_remoteContent);
}

void DownloadsFiller::Start() {
    // Must come before Init: hidden first, the template and the button stay out of sight when the
    // content is missing or has no icons.
    if (_itemContainer && _itemContainer.ChildCount() > 0) {
        Object item = _itemContainer.GetChild(0).object();
        _icon = item.GetComponent<engine::UiImage>();
        item.SetActive(false);
    }
    if (_deleteButton) _deleteButton.SetActive(false);
    Init();
}

void DownloadsFiller::Init() {
    engine::Log::Message("DownloadsFiller Init");
    auto content = Content();
    if (!content) return;
    if (_heading) _heading->SetText(content->Heading);
    if (_paragraph) _paragraph->SetText(content->Paragraph);
    if (content->DownloadsIcons.empty() || !_itemContainer || _itemContainer.ChildCount() == 0) return;
    Object first = _itemContainer.GetChild(0).object();
    first.SetActive(true);
    if (_deleteButton) _deleteButton.SetActive(true);
    engine::Ref<DownloadsFiller> self(this);
    for (std::size_t i = 0; i < content->DownloadsIcons.size(); ++i) {
        const DownloadsIcon& entry = content->DownloadsIcons[i];
        // The first icon reuses the template and later ones are copies of it, so three icons make
        // two copies.
        Object item = i == 0 ? first : engine::Templates::Instantiate(first, _itemContainer);
        if (!item) continue;
        // The object's name carries the key, which RemoveItem reads back to find the entry;
        // renaming an item would break its deletion.
        item.SetName(entry.Key);
        if (auto image = item.GetComponent<engine::UiImage>()) image->SetSprite(entry.Icon.Get());
        if (auto button = item.GetComponent<engine::Button>()) {
            // Cleared first, so the item answers a tap with this one listener.
            button->OnClick().RemoveAllListeners();
            button->OnClick().AddListener([self, item] {
                if (self) self->OnClick(item);
            });
        }
    }
}

void DownloadsFiller::OnClick(Object item) {
    Object bin = BinMarkOf(item);
    // The bin mark's visibility is itself the armed state; there is no separate flag to keep in
    // step.
    if (bin && bin.ActiveSelf()) {
        RemoveItem(item);
        return;
    }
    if (bin) bin.SetActive(true);
    Tint(item, {0.5f, 0.5f, 0.5f, 1}, engine::Ease::OutSine);
    engine::Forget(Disarm(item));
}

engine::Task<> DownloadsFiller::Disarm(Object item) {
    co_await engine::Delay(kArmedSeconds);
    // The item may have been destroyed by a second tap during the wait, so it is tested again
    // before use.
    Object bin = item ? BinMarkOf(item) : Object();
    if (!bin) co_return;
    bin.SetActive(false);
    Tint(item, {1, 1, 1, 1}, engine::Ease::InSine);
}

void DownloadsFiller::RemoveItem(Object item) {
    if (!item) return;
    // The content is told while the item still has its name to give; without content the object is
    // destroyed all the same.
    if (auto content = Content()) content->RemoveItem(item.Name());
    Object::Destroy(item);
}

void DownloadsFiller::RemoveAllItems() {
    if (!_itemContainer) return;
    auto items = _itemContainer.Children();
    for (auto it = items.rbegin(); it != items.rend(); ++it) RemoveItem(it->object());
}

void DownloadsFiller::OnDeleteAll() {
    engine::Ref<DownloadsFiller> self(this);
    engine::AlertDialog::Show("Are you sure?", "All downloads will be deleted.", {"Yes", "Cancel"}, [self](int button) {
        // Buttons count from 0 in the order given, so 0 is "Yes". The page may be gone by the time
        // of the answer, hence the check on self.
        if (button == 0 && self) self->RemoveAllItems();
    });
}

}  // namespace services
