/*
 * Runs one app tile from filling to press. SetItemInfo writes the picture and texts and settles
 * whether the app can be opened; a press reads that stored answer instead of asking again. The
 * press goes to analytics and to an event shared by the tiles, then locks the button, and only
 * after that is the app counted and, if it is not installed, its store page opened. Unlock frees
 * the button again after kLockSeconds.
 */
#include "services/moreapps/ShelfItem.h"

#include "engine/audio/Sounds.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/net/Links.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "frame/audio/CommonAudioClips.h"
#include "services/moreapps/ShelfLocals.h"
#include "services/stats/AnalyticsSender.h"
#include "toolkit/platform/MyNativeBindings.h"

namespace services {

using engine::Log;

// One event serves all tiles: the local static is made on the first call and lives on, so
// listeners outlast the tiles of a closed page.
engine::Event<const std::string&, int>& ShelfItem::OnGetNowButtonClicked() {
    static engine::Event<const std::string&, int> event;
    return event;
}

// The button has to be set before this runs; one assigned later gets no listener.
void ShelfItem::Start() {
    if (!getNowButton) return;
    engine::Ref<ShelfItem> self = engine::RefTo(this);
    getNowButton->OnClick().AddListener([self] {
        if (auto* item = self.Get()) item->OnGetNowButtonPressed();
    });
}

// Each label is optional, because the smaller tile forms are built without some of them. bundleId
// is stored before the installed check, which reads it.
void ShelfItem::SetItemInfo(std::shared_ptr<engine::Sprite> itemIcon, const ShelfData::ShelfItemInfo& appInfo) {
    bundleId = appInfo.bundleId;
    url = appInfo.url;
    if (icon) icon->SetSprite(std::move(itemIcon));
    if (title) title->SetText(appInfo.title);
    if (description) description->SetText(appInfo.description);
    if (featuredText) featuredText->SetText(ShelfLocals::GetDefaultLanguageFeatured());
    canOpenApp = toolkit::MyNativeBindings::CanOpenApplication(bundleId);
    Log::Message(std::string("CanOpenApplication with bundle IS ") + (canOpenApp ? "" : "NOT ") + "installed: " + bundleId);
    if (!getNowButton) return;
    if (auto label = getNowButton->GetComponentInChildren<engine::Label>(true))
        label->SetText(canOpenApp ? ShelfLocals::GetDefaultLanguageOpen() : ShelfLocals::GetDefaultLanguageGetNow());
}

// The large tile holds place 1, so the grid's first child, sibling index 0, reports 2 and the next
// one 3.
int ShelfItem::Position() const {
    return itemType == ItemType::BigBanner ? 1 : object().transform().SiblingIndex() + 2;
}

void ShelfItem::OnGetNowButtonPressed() {
    if (!canPressButton) return;
    Log::Message("OnGetNowButtonPressed()  bundleId: [" + bundleId + "] canOpenApp: " + (canOpenApp ? "True" : "False"));
    if (auto* sender = AnalyticsSender::Instance.Get()) sender->TrackShelfClick(bundleId, canOpenApp);
    OnGetNowButtonClicked().Invoke(bundleId, Position());
    auto clips = engine::Assets::Load<frame::CommonAudioClips>(frame::CommonAudioClips::kAssetPath);
    if (clips)
        if (auto clip = clips->clickClip.Get()) engine::Sounds::PlayInterfaceSound(clip);
    // The flag stops calls that reach this method by another way than the button, which a greyed
    // button alone would not.
    canPressButton = false;
    if (getNowButton) getNowButton->SetInteractable(false);
    engine::Forget(Unlock());

    if (canOpenApp) {
        // Opening another installed app is the phone's business; the shelf only keeps its score.
        ShelfData::OnNotInstalledAppHasOpened(bundleId);
        return;
    }
    // The url only decides whether there is a store page to open; its text is not used for the
    // link. When it is empty, nothing is counted either.
    if (url.empty()) return;
    ShelfData::OnNotInstalledAppHasOpened(bundleId);
    // The store page is built from the id alone; the links layer refuses anything odd in it.
    engine::Links::Open("market://details?id=" + bundleId);
}

engine::Task<> ShelfItem::Unlock() {
    engine::Ref<ShelfItem> self = engine::RefTo(this);
    co_await engine::Delay(kLockSeconds);
    // The tile may be destroyed during the wait, so its members are touched only after this test.
    if (!self) co_return;
    canPressButton = true;
    if (getNowButton) getNowButton->SetInteractable(true);
}

// url, bundleId and the two flags are left out: they are run-time state, set by SetItemInfo and by
// presses.
ENGINE_REGISTER(ShelfItem, "Services.ShelfItem") {
    t.Field("icon", &ShelfItem::icon);
    t.Field("title", &ShelfItem::title);
    t.Field("description", &ShelfItem::description);
    t.Field("featuredText", &ShelfItem::featuredText);
    t.Field("getNowButton", &ShelfItem::getNowButton);
    t.Field("itemType", &ShelfItem::itemType);
    t.Method("OnGetNowButtonPressed", &ShelfItem::OnGetNowButtonPressed);
}

}  // namespace services
