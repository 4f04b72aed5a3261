/*
 * Turns the link ids sent by buttons into urls and opens them, one request at a time. A click
 * starts a routine that takes the _canOpenUrl guard, resolves the id to a maker page, a feedback
 * mail, the store page or a table entry, opens the result and gives the guard back after
 * kGuardSeconds. The routine's handle is kept in guard_, so that OnEnable can tell a wait still
 * running from one that was cut short. An empty url means there is nothing to open, which is how
 * the helpers report a missing setting.
 */
#include "toolkit/links/LinkOpener.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/device/AlertDialog.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/locale/Localization.h"
#include "engine/net/Links.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "services/moreapps/ShelfData.h"
#include "toolkit/platform/MyNativeBindings.h"
#include "toolkit/platform/Utils.h"
#include "toolkit/ui/SoundPlayer.h"

namespace toolkit {

using engine::Log;

ENGINE_REGISTER(LinkOpener::LinkDictionary, "WKToolkitUtilities.WKToolkitUtilities.AppUtils.Engine.LinkOpener.LinkDictionary") {
    t.Field("_name", &LinkOpener::LinkDictionary::_name);
    t.Field("LinkId", &LinkOpener::LinkDictionary::LinkId);
    t.Field("AppleLink", &LinkOpener::LinkDictionary::AppleLink);
    t.Field("GoogleLink", &LinkOpener::LinkDictionary::GoogleLink);
    t.Field("AmazonLink", &LinkOpener::LinkDictionary::AmazonLink);
}

ENGINE_REGISTER(LinkOpener, "WKToolkitUtilities.WKToolkitUtilities.AppUtils.Engine.LinkOpener") {
    t.Field("_linkDictionaries", &LinkOpener::_linkDictionaries);
    t.Field("_canOpenUrl", &LinkOpener::_canOpenUrl);
    t.Method("OnButtonClick", &LinkOpener::OnButtonClick);
    t.Method("AddLink", &LinkOpener::AddLink);
    t.Method("ClearLinks", &LinkOpener::ClearLinks);
}

namespace {

constexpr const char* kMakerWebHost = "makerWebHost";
constexpr const char* kMakerMailbox = "makerMailbox";
// The application identifier starts with the maker's organisation prefix of this length.
constexpr std::size_t kOrganisationPrefix = 12;

bool IsAmazonStore() { return engine::DeviceProfile::Get().store == engine::Store::Amazon; }

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty: it would match at every position and the loop would never end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

}  // namespace

// Fills only the current platform's field and uses the link itself as the id, so the entry is
// later found by its url. On an unknown platform the entry stays unchanged.
void LinkOpener::LinkDictionary::SetLink(const std::string& link) {
    switch (Utils::GetPlatform()) {
        case AppPlatform::Android: GoogleLink = link; break;
        case AppPlatform::IOS: AppleLink = link; break;
        case AppPlatform::Amazon: AmazonLink = link; break;
        case AppPlatform::Unknown:
            Log::Error("Trying to invoke SetLink on unknown platform");
            return;
    }
    LinkId = link;
}

void LinkOpener::OnEnable() {
    // A routine stopped during its wait never reaches the line that gives the guard back, and
    // every later tap would be refused. While it still runs, the guard is left to it.
    if (!_canOpenUrl && !engine::Routines::IsRunning(guard_)) _canOpenUrl = true;
}

void LinkOpener::OnButtonClick(const std::string& linkId) { StartOpenUrl(linkId); }

// A refused request has already ended when Start returns, so it does not overwrite guard_. If it
// did, OnEnable would see a finished routine and free the guard during another request's wait.
void LinkOpener::StartOpenUrl(const std::string& linkId) {
    engine::RoutineHandle routine = engine::Routines::Start(this, OpenUrl(linkId));
    // Only an accepted request is still waiting once its first step has run.
    if (engine::Routines::IsRunning(routine)) guard_ = routine;
}

// linkId is taken by value because the routine can outlive the caller's string.
engine::Routine LinkOpener::OpenUrl(std::string linkId) {
    // A tap during the wait is dropped, not queued.
    if (!_canOpenUrl) co_return;
    _canOpenUrl = false;
    std::string url;

    if (linkId == "privacy") {
        url = MakerPageUrl("/privacy-policy/");
    } else if (linkId == "terms") {
        url = MakerPageUrl("/terms-of-use");
    } else if (linkId == "wendakolp") {
        url = MakerPageUrl("");
    } else if (linkId == "contact_us") {
        SetContactUsUrl(url);
    } else if (linkId == "rate_us") {
        auto shelf = services::ShelfData::_instance;
        // No shelf and an empty store url end alike: url stays empty and the alert is shown.
        if (shelf) url = GetAppStoreReviewUrl(shelf->GetCurrentAppStoreUrl());
        Log::Message("rate_us click url: " + url);
        if (url.empty()) ShowNoStoreAlert();
    } else {
        // The first match wins, so a later entry with the same id is not reached.
        auto entry = std::find_if(_linkDictionaries.begin(), _linkDictionaries.end(),
                                  [&](const LinkDictionary& d) { return d.LinkId == linkId; });
        if (entry != _linkDictionaries.end()) {
            const engine::Store store = engine::DeviceProfile::Get().store;
            Log::Message(std::string("=== STORE: ") + engine::ToString(store));
            Log::Message("In the editor a table link may not open when the store setting differs from the target platform");
            // A store that is neither Google nor Amazon falls to the Apple link.
            url = store == engine::Store::Google   ? entry->GoogleLink
                  : store == engine::Store::Amazon ? entry->AmazonLink
                                                   : entry->AppleLink;
        } else if (!_linkDictionaries.empty()) {
            // A table that does not know the id lets the next tap through at once; ending here
            // keeps this routine from freeing a guard that a later request holds.
            _canOpenUrl = true;
            co_return;
        }
    }

    // With an empty url nothing opens, yet the guard is still held for the full wait. That covers
    // a missing setting as well as an unknown id when the table is empty.
    if (!url.empty()) GoToUrl(url);
    co_await engine::Delay(kGuardSeconds);
    _canOpenUrl = true;
}

void LinkOpener::AddLink(const std::string& link) {
    // Comparing the link with LinkId finds repeats because SetLink stores the link as its own id.
    bool known = std::any_of(_linkDictionaries.begin(), _linkDictionaries.end(),
                             [&](const LinkDictionary& d) { return d.LinkId == link; });
    if (known) return;
    LinkDictionary entry;
    entry.SetLink(link);
    _linkDictionaries.push_back(std::move(entry));
}

void LinkOpener::ClearLinks() { _linkDictionaries.clear(); }

// The callback keeps its own copy of url, since it may run after the caller's string is gone.
void LinkOpener::GoToUrl(const std::string& url) {
    auto player = GetComponent<SoundPlayer>();
    if (!player) {
        engine::Links::Open(url);
        return;
    }
    // Opened once the click has been heard; a player still holding an earlier click drops it.
    player->PlayClickSound([url] { engine::Links::Open(url); });
}

std::string LinkOpener::GetDomain() { return IsAmazonStore() ? "com" : "net"; }

std::string LinkOpener::GetAppStoreReviewUrl(const std::string& url) {
    // The suffix starts a query, so the store url must not already carry one.
    if (Utils::GetPlatform() == AppPlatform::IOS && url.find(kAppStoreHost) != std::string::npos) {
        return url + "?action=write-review";
    }
    return url;
}

void LinkOpener::SetContactUsUrl(std::string& url) {
    // Cleared first, so the early return leaves the empty url that OpenUrl skips.
    url.clear();
    const std::string mailbox = engine::AppInfo::RemoteSetting(kMakerMailbox);
    if (mailbox.empty()) {
        Log::Warning("The maker's mailbox is not set; the feedback mail is unavailable");
        return;
    }
    // An identifier no longer than the prefix leaves no name rather than reading past its end.
    const std::string& id = engine::AppInfo::ApplicationIdentifier();
    // For "com.abcdefg.word.game" the first 12 characters go, leaving "word.game", which becomes
    // "Word game" below.
    std::string appName = id.size() > kOrganisationPrefix ? id.substr(kOrganisationPrefix) : std::string();
    std::replace(appName.begin(), appName.end(), '.', ' ');
    appName = FirstLetterToUpper(appName);

    // The mailbox setting holds the address without its final ending, which GetDomain supplies
    // according to the store.
    url = "mailto:" + mailbox + "." + GetDomain() + "?subject=" + appName + " build " +
          MyNativeBindings::GetBuildNumber() + " Feedback";
    // Done once the whole url is joined, so spaces from the name and the fixed words are all
    // covered: "Word game" becomes "Word%20game". Other characters are not escaped.
    ReplaceAll(url, " ", "%20");
}

std::string LinkOpener::FirstLetterToUpper(std::string_view text) {
    std::string out(text);
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    auto upper = [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); };
    if (out.size() < 2) {
        std::transform(out.begin(), out.end(), out.begin(), upper);
    } else {
        out[0] = upper(out[0]);
    }
    return out;
}

// The path must bring its own leading slash, as none is added; an empty path gives the bare host.
std::string LinkOpener::MakerPageUrl(std::string_view path) {
    const std::string host = engine::AppInfo::RemoteSetting(kMakerWebHost);
    if (host.empty()) {
        Log::Warning("The maker's web host is not set; its pages are unavailable");
        return {};
    }
    return "https://" + host + "." + GetDomain() + std::string(path);
}

void LinkOpener::ShowNoStoreAlert() {
    std::string title = engine::Localization::Find("popup-title-error-internet").value_or("");
    std::string message = engine::Localization::Find("popup-text-error-internet").value_or("");
    // Title and message are replaced as a pair, so a missing title never puts a built-in title
    // above a translated message.
    if (title.empty()) {
        title = "No internet connection.";
        message = "Connect to the internet and try again.";
    }
    engine::AlertDialog::Show(title, message, {"OK"});
}

}  // namespace toolkit
