/*
 * Fetches the catalogue of other apps, keeps it and its pictures on disk, and ranks the apps for
 * the shelf. Start sets off a chain of coroutines: a small metadata document names the content
 * document and its hash, the content is taken from disk or downloaded, ProcessContent fills the
 * static lists, and DownloadPictures fetches what is missing. CheckToShowShelf turns the result
 * into the two flags that the button polls. ShelfRotationLogic then orders the apps by scores kept
 * in Preferences, and the two feedback methods shift those scores after a visit. The lists must be
 * filled before pictures or ranking are asked for.
 */
#include "services/moreapps/ShelfData.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Image.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "engine/io/SafePath.h"
#include "engine/locale/Localization.h"
#include "engine/render/Texture.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "services/moreapps/ShelfExtensions.h"
#include "services/remote/RemoteCall.h"
#include "toolkit/platform/InternetManager.h"
#include "toolkit/platform/MyNativeBindings.h"
#include "toolkit/platform/Utils.h"

namespace services {

using engine::Json;
using engine::Log;
using engine::Preferences;

namespace {

// The catalogue state is static and outlives the component that filled it, so a reset has to clear
// it field by field. A new static field of this kind needs a line here too.
const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   ShelfData::_instance.Reset();
                                   ShelfData::apps.clear();
                                   ShelfData::cloneApps.clear();
                                   ShelfData::notInstalledApps.clear();
                                   ShelfData::shelfItemDictionary.clear();
                                   ShelfData::badgeName.clear();
                                   ShelfData::badgeSprite.reset();
                                   ShelfData::isAllShelfItemsDownloaded = false;
                                   ShelfData::canShowShelf = false;
                                   ShelfData::hasOpenedTheMarket = false;
                               }),
                               true);

// The last "/"-segment of an address, without a query or fragment.
std::string LastSegment(const std::string& url) {
    // The query is cut first, so a slash inside it is not taken for a path separator.
    // "a/b/list.json?v=1/2" gives "list.json"; a path ending in a slash gives an empty name.
    std::string path = url.substr(0, url.find_first_of("?#"));
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PlatformName() {
    switch (toolkit::Utils::GetPlatform()) {
        case toolkit::AppPlatform::Amazon: return "amazon";
        case toolkit::AppPlatform::Android: return "android";
        // Any platform other than the two above shares the ios catalogue.
        default: return "ios";
    }
}

bool IsInstalled(const ShelfData::Item& app) { return toolkit::MyNativeBindings::CanOpenApplication(app->bundleId); }

// Worth asking again later: no answer, or the server's own trouble.
bool IsPassing(const engine::HttpResult& result) {
    // A 503 is worth another try, while a 404 or 403 is not.
    return result.status == engine::HttpStatus::ConnectionError ||
           (result.status == engine::HttpStatus::ProtocolError && result.httpCode >= 500);
}

void DeleteShelfFile(const std::string& name) {
    // The name can come from a remote address, and the check keeps the deletion inside the shelf
    // folder.
    if (!engine::SafePath::IsPlainFileName(name)) return;
    engine::Files::DeleteFile(ShelfData::ShelfFolder() / name);
}

// Remote picture names reach the disk only as plain file names; any other is dropped.
void KeepPlainName(std::string& name, const std::string& bundleId) {
    // An empty name just means that there is no picture, so it passes without a warning.
    if (name.empty() || engine::SafePath::IsPlainFileName(name)) return;
    Log::Warning("ShelfData: picture name of " + bundleId + " is not a plain file name; skipped");
    name.clear();
}

// Highest score first; equal scores keep the catalogue's order.
std::vector<ShelfData::Item> SortByScore(std::vector<ShelfData::Item> list) {
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->score > b->score; });
    return list;
}

void StoreScore(const ShelfData::Item& app) {
    // ShelfRotationLogic reads the same key and overwrites the score in memory with it, so a
    // change that is not stored here would be lost at the next rotation.
    Preferences::SetInt(ShelfData::keyScorePrefix + app->bundleId, app->score);
}

bool OfferedInStore(const ShelfData::Item& app) {
    static const std::string kStoreCountry = "us";
    // An app that lists no countries is offered everywhere.
    if (app->countries.empty()) return true;
    // Works on a copy, so lowering the case leaves the app's own list as it was. "US" becomes "us"
    // and matches; "de" does not.
    for (std::string country : app->countries) {
        std::transform(country.begin(), country.end(), country.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (kStoreCountry.find(country) != std::string::npos) return true;
    }
    return false;
}

}  // namespace

std::filesystem::path ShelfData::ShelfFolder() { return engine::Files::PersistentDataPath() / SHELF; }

void ShelfData::Start() {
    // A finished download serves the whole process, so a ShelfData started later, for example with
    // another scene, does nothing.
    if (isAllShelfItemsDownloaded) return;
    if (!_instance) {
        _instance = engine::RefTo(this);
        // The download coroutines use this object's fields, so the object has to outlast the scene
        // it began in.
        object().KeepAcrossLoads();
    }
    // Without a configured catalogue server the shelf stays empty and nothing is requested.
    std::string url = GetShelfUrl("");
    if (url.empty()) return;
    engine::Files::CreateFolder(ShelfFolder());
    engine::Forget(DownloadMetaJson(url));
}

std::string ShelfData::GetShelfUrl(const std::string& languageShortCode) const {
    const std::string& server = engine::AppInfo::Remote().moreAppsServer;
    if (server.empty()) return {};
    std::string code = languageShortCode.empty() ? engine::Localization::CurrentCode() : languageShortCode;
    // On Android, where GetLanguage yields "en", the address ends in
    // "/shelf/v3/android/metadata.en.json".
    return server + kShelfPath + PlatformName() + "/" + "metadata" + "." + ShelfExtensions::GetLanguage(code) + ".json";
}

// Loops until one metadata document is usable or asking again is pointless. A missing language
// falls back to English, a passing failure waits and repeats the same address, and any other
// failure ends the chain with the lists untouched.
engine::Task<> ShelfData::DownloadMetaJson(std::string url) {
    const std::string english = GetShelfUrl("en");
    engine::HttpResult result;
    for (;;) {
        Log::Message("url: " + url);
        if (!toolkit::InternetManager::IsInternetWorking()) {
            // Starts from an empty result, so the status, code and body of an earlier attempt do
            // not leak into the checks below.
            result = {};
            result.error = "no internet";
        } else {
            auto request = RemoteCall::Get(url);
            result = co_await std::move(request);
        }
        // A server may report a missing file with a success code, so an empty body or one
        // containing "Not Found" counts as missing, just like a 404.
        bool notFound = result.httpCode == 404 ||
                        (result.Ok() && (result.body.empty() || result.body.find("Not Found") != std::string::npos));
        if (notFound) {
            Log::Message("JSON is empty or error");
            if (url == english) co_return;  // the English catalogue is the last resort
            Log::Message("Retrying: DownloadMetaJson(string url) from OnRequestCompleted");
            // The fallback happens once at most: if the English address is missing too, the
            // comparison above ends the chain.
            url = english;
            continue;
        }
        if (result.Ok()) break;
        Log::Message("Error: " + result.error);
        if (!IsPassing(result)) co_return;  // refused or unusable: asking again gets the same
        DeleteShelfFile(LastSegment(url));
        co_await engine::Delay(_backoff.Next());
        Log::Message("Retrying: DownloadMetaJson(string url) from DownloadMetaJson");
    }
    // The same backoff object also paces the content and picture downloads, so it is reset here to
    // let them start with fresh waits.
    _backoff.Reset();

    auto parsed = Json::Parse(result.body);
    std::string md5, root, data, error;
    // All three values are needed: md5 is compared with the stored hash, root is the prefix of the
    // picture addresses, and data is the address of the content document.
    if (!parsed || !parsed.value->is_object() || !Json::Read(*parsed.value, "md5", md5, error) ||
        !Json::Read(*parsed.value, "root", root, error) || !Json::Read(*parsed.value, "data", data, error) ||
        md5.empty() || root.empty() || data.empty()) {
        Log::Message("Invalid JSON");
        co_return;
    }
    _shelfUrl = root + "/";
    _metadataJsonfUrl = data;
    std::string fileName = LastSegment(data);
    // The last segment becomes a file name under the shelf folder, so a remote value that is not a
    // plain name must not get that far.
    if (!engine::SafePath::IsPlainFileName(fileName)) {
        Log::Warning("ShelfData: the content address does not end in a plain file name; skipped");
        co_return;
    }

    bool hasHash = HasShelfHash();
    std::string stored = Preferences::GetString(SHELF_HASH);
    auto file = ShelfFolder() / fileName;
    // With the same hash and the file still on disk, the content needs no request; only missing
    // pictures are fetched.
    if (hasHash && stored == md5 && engine::Files::Exists(file)) {
        auto text = engine::Files::ReadText(file);
        std::string why;
        auto content = text ? ParseContent(*text, why) : std::nullopt;
        if (content) {
            ProcessContent(std::move(*content));
            auto pictures = DownloadPictures();
            co_await std::move(pictures);
            co_return;
        }
        Log::Message(fileName + ": Error: " + (text ? why : std::string("unreadable")));
        // A stored copy that cannot be read or parsed is removed, and control falls through to a
        // fresh download even though the hash matched.
        engine::Files::DeleteFile(file);
    }
    if (hasHash && stored != md5) ResetScores();
    auto content = DownloadContent(fileName, md5);
    co_await std::move(content);
}

engine::Task<> ShelfData::DownloadContent(std::string fileName, std::string md5) {
    auto path = ShelfFolder() / fileName;
    Log::Message("GetShelfFilePath(GetFileNameFromUrl(_metadataJsonfUrl)): " + path.string());
    engine::HttpResult result;
    for (;;) {
        auto request = RemoteCall::Get(_metadataJsonfUrl);
        result = co_await std::move(request);
        if (result.Ok()) break;
        Log::Message(fileName + ": Error: " + result.error);
        // A failed request also removes the local copy, so DownloadMetaJson cannot reuse it until
        // a later download has succeeded.
        engine::Files::DeleteFile(path);
        if (!IsPassing(result)) co_return;
        co_await engine::Delay(_backoff.Next());
        Log::Message("Retrying: DownloadMetadataJson() from DownloadMetadataJson");
    }
    _backoff.Reset();
    // The hash is taken only for a document that reads whole and is on disk, so a bad or
    // half-written one is fetched again next time instead of being trusted.
    std::string error;
    // Parsing comes before the write, so a body that is not a catalogue reaches neither the disk
    // nor the lists.
    auto content = ParseContent(result.body, error);
    if (!content) {
        Log::Warning("ShelfData: " + fileName + " is not a catalogue (" + error + "); discarded");
        co_return;
    }
    if (!engine::Files::WriteText(path, result.body)) {
        Log::Warning("ShelfData: " + fileName + " could not be written; the catalogue is not kept");
        co_return;
    }
    Preferences::SetString(SHELF_HASH, md5);
    ProcessContent(std::move(*content));
    auto pictures = DownloadPictures();
    co_await std::move(pictures);
}

// Reads all or nothing: a field or record of the wrong kind rejects the document and puts the
// reason in error. Null records and records without a bundle id are merely left out.
std::optional<ShelfData::Content> ShelfData::ParseContent(const std::string& text, std::string& error) {
    auto parsed = Json::Parse(text);
    if (!parsed) {
        error = parsed.error;
        return std::nullopt;
    }
    const Json::Value& root = *parsed.value;
    if (!root.is_object()) {
        error = std::string("expected object, got ") + Json::KindName(root);
        return std::nullopt;
    }
    Content content;
    if (!Json::Read(root, "badge", content.badge, error)) return std::nullopt;
    auto list = root.find("apps");
    // A document without "apps" is still valid and gives an empty list, which keeps the shelf
    // hidden.
    if (list == root.end()) return content;
    if (!list->is_array()) {
        error = std::string("apps: expected array, got ") + Json::KindName(*list);
        return std::nullopt;
    }
    for (const auto& record : *list) {
        if (record.is_null()) continue;
        if (!record.is_object()) {
            error = std::string("apps: expected object, got ") + Json::KindName(record);
            return std::nullopt;
        }
        ShelfItemInfo app;
        // The chain stops at the first field that fails, so error describes that field; the "apps:
        // " prefix is added below.
        bool ok = Json::Read(record, "bundleId", app.bundleId, error) && Json::Read(record, "title", app.title, error) &&
                  Json::Read(record, "description", app.description, error) &&
                  Json::Read(record, "featured_title", app.featured_title, error) &&
                  Json::Read(record, "featured_description", app.featured_description, error) &&
                  Json::Read(record, "icon", app.icon, error) && Json::Read(record, "banner", app.banner, error) &&
                  Json::Read(record, "url", app.url, error) &&
                  Json::Read(record, "serverDefinedScore", app.serverDefinedScore, error) &&
                  Json::Read(record, "score", app.score, error) &&
                  Json::Read(record, "countries", app.countries, error);
        if (!ok) {
            error = "apps: " + error;
            return std::nullopt;
        }
        // The bundle id is the key of the dictionary and of the stored scores and install states,
        // so an app without one could not be tracked.
        if (app.bundleId.empty()) continue;
        content.apps.push_back(std::move(app));
    }
    return content;
}

// apps and cloneApps share the same item objects, so a score set through one list is seen through
// the other. apps is later reordered and filtered, while cloneApps keeps the catalogue's order and
// every app, and each rotation starts from it.
void ShelfData::ProcessContent(Content content) {
    apps.clear();
    cloneApps.clear();
    badgeName = content.badge;
    KeepPlainName(badgeName, "the badge");
    for (auto& app : content.apps) {
        KeepPlainName(app.icon, app.bundleId);
        KeepPlainName(app.banner, app.bundleId);
        // This copy must be taken before the move below empties app.
        _listOfShelfItems.push_back(app);
        auto item = std::make_shared<ShelfItemInfo>(std::move(app));
        apps.push_back(item);
        cloneApps.push_back(item);
        // If a bundle id occurs twice, the later item wins in the dictionary, though both stay in
        // the lists.
        shelfItemDictionary[item->bundleId] = item;
    }
}

bool ShelfData::HasPicture(const std::string& name) {
    // An empty name counts as a missing picture, so one app without an icon name keeps
    // isAllShelfItemsDownloaded false.
    return !name.empty() && engine::Files::Exists(ShelfFolder() / name);
}

engine::Task<> ShelfData::DownloadPictures() {
    // A separate list is walked because ShelfRotationLogic can replace apps while a download is
    // awaited, which would invalidate a loop over apps itself. The shared pointers keep the items
    // alive.
    std::vector<Item> missing;
    for (const auto& app : apps)
        if (!HasPicture(app->icon) || !HasPicture(app->banner)) missing.push_back(app);
    Log::Message("appsNotLoadedIcons: " + std::to_string(missing.size()));

    // A badge already on disk still has to be turned into a sprite once per process, hence the
    // second condition.
    if (!badgeName.empty() && (!HasPicture(badgeName) || !badgeSprite)) {
        bool ok = HasPicture(badgeName);
        if (!ok) {
            auto download = DownloadImageAndSave(badgeName);
            ok = co_await std::move(download);
        }
        if (ok) {
            auto texture = engine::Texture::Load(ShelfFolder() / badgeName);
            if (texture) badgeSprite = engine::Sprite::Create(texture, engine::Vector2{0.5f, 0.5f});
        }
    }
    for (const auto& app : missing) {
        // The banner goes before the icon, and CheckToShowShelf counts icons only, so an app
        // lacking both becomes complete only after its banner was tried.
        const std::vector<std::string> names{app->banner, app->icon};
        for (const std::string& name : names) {
            // Checked again at the moment of use: when two apps name the same picture, the first
            // download serves both.
            if (name.empty() || HasPicture(name)) continue;
            auto download = DownloadImageAndSave(name);
            co_await std::move(download);
        }
    }
    // Runs even if some downloads failed, so the flags reflect what is really on disk.
    CheckToShowShelf();
}

// Gives true only when the picture is on disk. Passing failures are retried without a limit on the
// count; a refusal, a body that does not decode or a failed write gives false at once.
engine::Task<bool> ShelfData::DownloadImageAndSave(std::string name) {
    for (;;) {
        auto request = RemoteCall::Get(_shelfUrl + name, RemoteCall::kMaxPictureBytes);
        engine::HttpResult result = co_await std::move(request);
        if (result.Ok()) {
            // Decoding serves as a test only; the bytes are saved as they came, and the image is
            // loaded from the file later.
            auto decoded = engine::Image::Decode(result.Bytes());
            if (!decoded) {
                Log::Message("Error while downloading texture: " + name + " is not a picture");
                co_return false;
            }
            if (!engine::Files::WriteBytes(ShelfFolder() / name, result.Bytes())) {
                Log::Message("Error while downloading texture: " + name + " could not be written");
                co_return false;
            }
            _backoff.Reset();
            co_return true;
        }
        Log::Message("Error while downloading texture: " + result.error);
        DeleteShelfFile(name);
        if (!IsPassing(result)) co_return false;
        co_await engine::Delay(_backoff.Next());
        Log::Message("Retrying: DownloadImageAndSave(" + name + ") from DownloadImageAndSave");
    }
}

std::string ShelfData::GetCurrentAppStoreUrl() const {
    const std::string& self = engine::AppInfo::ApplicationIdentifier();
    for (const auto& item : _listOfShelfItems)
        if (item.bundleId == self) return item.url;
    return {};
}

bool ShelfData::HasShelfHash() { return Preferences::HasKey(SHELF_HASH); }

void ShelfData::SetShelfItems(std::vector<ShelfItemInfo> items) { _listOfShelfItems = std::move(items); }

void ShelfData::CheckToShowShelf() {
    auto withIcon = std::count_if(apps.begin(), apps.end(), [](const Item& app) { return HasPicture(app->icon); });
    // Four icons for five apps give false. The test for an empty list is needed because zero icons
    // for zero apps would otherwise count as complete.
    isAllShelfItemsDownloaded = !apps.empty() && withIcon == static_cast<long>(apps.size());
    // The shelf is worth showing only if at least one app is not installed yet; with no apps this
    // is false too.
    canShowShelf = std::any_of(apps.begin(), apps.end(), [](const Item& app) { return !IsInstalled(app); });
}

ShelfData::Item ShelfData::GetBundleIdInfo(const std::string& bundleId) {
    // Uses find instead of the index operator, which would add a null entry for an unknown id.
    auto it = shelfItemDictionary.find(bundleId);
    return it == shelfItemDictionary.end() ? nullptr : it->second;
}

// Forgets the stored scores of the apps in the current list and gives them new ones in memory, in
// catalogue order. Those are not stored: they only decide the sorting in the next rotation, which
// then assigns and stores its own.
void ShelfData::ResetScores() {
    for (const auto& app : apps) {
        std::string key = keyScorePrefix + app->bundleId;
        if (Preferences::HasKey(key)) Preferences::DeleteKey(key);
    }
    int score = 100;
    for (const auto& app : cloneApps) {
        // Apps outside the current list get no score and use up no step: with A, B and C in the
        // catalogue and B left out, A gets 100 and C gets 95.
        if (std::find(apps.begin(), apps.end(), app) == apps.end()) continue;
        app->score = score;
        score -= 5;
    }
}

std::vector<ShelfData::Item> ShelfData::ShelfRotationLogic() {
    // Compares each app's install state with the one stored last time. A difference is stored
    // first and then restarts the pass with reset scores, so the same difference is not met again
    // and the loop ends once the states hold still.
    for (bool changed = true; changed;) {
        changed = false;
        notInstalledApps.clear();
        // Starts from the full catalogue, so apps that an earlier rotation filtered out are
        // considered again, and a ResetScores called from this loop covers them as well.
        apps = SortByScore(cloneApps);
        for (const auto& app : apps)
            if (!IsInstalled(app)) notInstalledApps.push_back(app);
        for (const auto& app : apps) {
            std::string key = keyAppPrefix + app->bundleId;
            int state = IsInstalled(app) ? APP_INSTALLED : APP_NOT_INSTALLED;
            if (!Preferences::HasKey(key)) {
                // An app seen for the first time is only recorded; it does not reset the scores.
                Preferences::SetInt(key, state);
            } else if (Preferences::GetInt(key) != state) {
                Preferences::SetInt(key, state);
                ResetScores();
                changed = true;
                break;
            }
        }
    }

    const std::string& self = engine::AppInfo::ApplicationIdentifier();
    // Each group has its own running score, far enough apart to put apps not installed first. With
    // nothing stored, those get 995, 990 and so on, while installed ones get -10004, -10009 and so
    // on.
    int installed = -9999;
    int notInstalled = 1000;
    std::vector<Item> ordered;
    for (const auto& app : apps) {
        // The running application does not advertise itself; it stays in cloneApps but drops out
        // of apps.
        if (app->bundleId == self) continue;
        bool isInstalled = IsInstalled(app);
        // A reference, so the branches below update the counter of the right group.
        int& running = isInstalled ? installed : notInstalled;
        std::string key = keyScorePrefix + app->bundleId;
        if (Preferences::HasKey(key)) {
            // A stored score also moves the counter: after a stored 950, the next app of that
            // group without a score gets 945.
            running = Preferences::GetInt(key);
        } else {
            running -= 5;
            Preferences::SetInt(key, running);
        }
        app->score = running;
        // The final sort is stable, so this placement decides ties: an app not installed comes
        // before an installed one with the same score.
        if (isInstalled) ordered.push_back(app);
        else ordered.insert(ordered.begin(), app);
    }
    ordered = SortByScore(std::move(ordered));
    // Filtering comes after scoring, so an app not offered in the store still keeps a stored score
    // for later rotations.
    std::erase_if(ordered, [](const Item& app) { return !OfferedInStore(app); });
    apps = ordered;
    return apps;
}

// Moves the opened app back and the others forward, so the next rotation brings different apps to
// the front. With four apps not installed, the opened one loses 9 and each other app gains 3.
void ShelfData::OnNotInstalledAppHasOpened(const std::string& bundleId) {
    hasOpenedTheMarket = true;
    int n = static_cast<int>(notInstalledApps.size());
    for (const auto& app : apps) {
        if (app->bundleId == bundleId) app->score -= n == 0 ? 3 : 3 * (n - 1);
        else app->score += 3;
        StoreScore(app);
    }
}

// Closing without a visit to the store shifts the scores more gently, and among the apps not
// installed: with four of them, the one shown loses 3 and each other gains 1.
void ShelfData::OnCloseForParents(const std::string& bundleId) {
    if (!hasOpenedTheMarket && !apps.empty()) {
        int n = static_cast<int>(notInstalledApps.size());
        for (const auto& app : notInstalledApps) {
            if (app->bundleId == bundleId) app->score -= n == 0 ? 1 : n - 1;
            else app->score += 1;
            StoreScore(app);
        }
        // The first app shown may be an installed one; it loses its point all the same.
        if (auto first = GetBundleIdInfo(bundleId);
            first && std::find(notInstalledApps.begin(), notInstalledApps.end(), first) == notInstalledApps.end()) {
            first->score -= n == 0 ? 1 : n - 1;
            StoreScore(first);
        }
    }
    // Cleared on every close, so a store visit spares only the close that follows it.
    hasOpenedTheMarket = false;
}

ENGINE_REGISTER(ShelfData, "Services.ShelfData") {}

}  // namespace services
