/*
 * Fetches content bundles from a server or from the app's own files and keeps one of them active.
 * Start builds url, readies the cache and runs CheckForChanges, which takes the server's checksum
 * list and clears cached bundles whose checksum changed. DownloadBundle waits for running checks,
 * then needs a valid checksum from that list. LoadAssetBundle reads shipped bundles and needs
 * neither server nor list. The list, the availability flag and the check count are static, so they
 * outlive a single manager, and both loading paths replace the same activeAssetBundle.
 */
#include "toolkit/bundles/AssetBundleManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <memory>
#include <optional>

#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleDownload.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/SafePath.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "toolkit/platform/InternetManager.h"
#include "toolkit/platform/MyNativeBindings.h"
#include "toolkit/platform/Utils.h"

namespace toolkit {
namespace {

using engine::Log;

// What every manager and download of the run share.
struct Shared {
    bool available = false;  // a manager started with a server address and a cache
    // Raised in Start and lowered in FinishCheck; DownloadBundle waits while it is above zero.
    int checksRunning = 0;
    // Once set, a finishing check no longer replaces the list with the stored one.
    bool listFromServer = false;
    std::vector<AssetBundleManager::Data> list;
};

Shared& S() {
    // Built on first use, so it does not depend on the order in which static objects are
    // initialised.
    static Shared shared;
    return shared;
}

// The comma expression registers the hook during static initialisation and yields true; the
// constant has no other use. The hook puts the static state back, so a new run does not begin with
// the last one's list or url.
const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   S() = {};
                                   AssetBundleManager::url.clear();
                                   AssetBundleManager::activeAssetBundle = {};
                                   AssetBundleManager::checksumRequestOptions = AssetBundleManager::DefaultChecksumOptions();
                                   AssetBundleManager::bundleRequestOptions = engine::BundleCache::DownloadOptions();
                               }),
                               true);

std::filesystem::path StoredListPath() {
    return engine::Files::PersistentDataPath() / AssetBundleManager::kChecksumFile;
}

// The kept list, or none (logged unless there is no file) when it is not a list.
std::optional<std::vector<AssetBundleManager::Data>> StoredList() {
    auto path = StoredListPath();
    if (!engine::Files::Exists(path)) return std::nullopt;
    std::string problem;
    std::error_code ec;
    std::optional<std::string> text;
    // A folder of this name would pass the Exists test above. The overload with an error code
    // reports trouble through ec instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) problem = "not a file";
    else if (text = engine::Files::ReadText(path); !text) problem = "unreadable";
    if (text) {
        auto parsed = engine::ChecksumList::Parse(*text);
        // The file holds the server's text as it came, refused names included, so the entries are
        // filtered again here.
        if (parsed) return AssetBundleManager::AcceptedEntries(*parsed.value);
        problem = parsed.error;
    }
    Log::Warning("AssetBundleManager: the stored " + std::string(AssetBundleManager::kChecksumFile) +
                 " is damaged and not used (" + problem + ")");
    return std::nullopt;
}

// A server's answer as one log line of bounded length: control characters cannot start
// lines of their own.
std::string ForLog(const std::string& body) {
    constexpr std::size_t kMaxChars = 1024;
    std::string line = body.substr(0, kMaxChars);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    // A body of 5000 bytes is logged as its first 1024, followed by "... (5000 bytes)".
    if (body.size() > kMaxChars) line += "... (" + std::to_string(body.size()) + " bytes)";
    return line;
}

void Fail(const AssetBundleManager::LoadFailed& failed) {
    if (failed) failed();
}

// The shortest text that reads back as the same float: "0.25", "1".
std::string ProgressText(float progress) {
    char buffer[32];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, progress);
    return error == std::errc() ? std::string(buffer, end) : std::string("?");
}

std::string Lower(std::string text) {
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF, which a plain char above 127 can become.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

ENGINE_REGISTER(AssetBundleManager, "EngineUtils.AssetBundleManager") {
    t.Field("testBuildNumber", &AssetBundleManager::testBuildNumber);
    t.Field("testPlatform", &AssetBundleManager::testPlatform);
}

void AssetBundleManager::Start() {
    bool editor = engine::DeviceProfile::Get().isEditor;
    // In the editor the two registered test fields supply platform and build, so another build's
    // content can be tried from there.
    std::string platform = editor ? testPlatform : Utils::GetPlatformString();
    std::string build = editor ? testBuildNumber : MyNativeBindings::GetBuildNumber();
    const std::string& base = engine::AppInfo::Remote().contentServer;
    // Built from the setting each time, so a second start does not add the folder twice.
    url = BuildFolder(base, platform, build);
    if (base.empty()) {
        Log::Message("AssetBundleManager: no content server set; content bundles are unavailable");
        return;
    }
    // An empty build would leave a folder ending in "//", so url is emptied again and
    // S().available stays false.
    if (build.empty()) {
        url.clear();
        Log::Warning("AssetBundleManager: no build number; content bundles are unavailable");
        return;
    }
    Log::Message("URL CDN: " + url);
    if (!AddCacheAtPath(engine::Files::PersistentDataPath())) return;
    // Does not wait for the check's result: if the check fails, downloads can still work from the
    // stored list.
    S().available = true;
    // Flag and count are raised before the routine starts, so a check that ends at once finds both
    // set and lowers the count again.
    _checking = true;
    ++S().checksRunning;
    engine::Routines::Start(this, CheckForChanges());
}

// A check whose routine dies with its host must not keep downloads waiting.
void AssetBundleManager::OnDisable() { FinishCheck(); }

void AssetBundleManager::OnDestroy() { FinishCheck(); }

// Called by the routine, its guard, OnDisable and OnDestroy, often more than once for one check.
// _checking lets only the first call lower the count and fall back on the stored list.
void AssetBundleManager::FinishCheck() {
    _request.Cancel();
    if (!_checking) return;
    _checking = false;
    S().checksRunning = std::max(0, S().checksRunning - 1);  // the run's state may have been reset under it
    if (!S().listFromServer) {
        if (auto stored = StoredList()) S().list = std::move(*stored);
    }
}

// When this returns false, Start leaves before S().available is set, and later downloads fail with
// a warning.
bool AssetBundleManager::AddCacheAtPath(const std::filesystem::path& path) {
    if (!engine::Files::CreateFolder(path)) {
        Log::Error("AssetBundleManager: cannot make '" + path.string() + "'; content bundles are unavailable");
        return false;
    }
    if (!engine::BundleCache::Ready()) return false;
    engine::BundleCache::SweepIncoming();
    return true;
}

engine::Routine AssetBundleManager::CheckForChanges() {
    // Downloads wait for the check, so it finishes on every way out, a failure thrown inside included.
    struct CheckGuard {
        // A checked reference, because the routine's frame may be destroyed after the manager
        // itself.
        engine::Ref<AssetBundleManager> self;
        ~CheckGuard() {
            if (auto* manager = self.Get()) manager->FinishCheck();
        }
    };
    CheckGuard guard{engine::Ref<AssetBundleManager>(this)};
    std::string address = url + kChecksumFile;
    Log::Message("url: " + address);
    if (!InternetManager::IsInternetWorking()) {
        Log::Message("Internet not working");
        FinishCheck();
        co_return;
    }
    if (!engine::Http::IsHttpsOrLoopback(address)) {
        Log::Warning("AssetBundleManager: " + std::string(kChecksumFile) + " is only fetched over https");
        FinishCheck();
        co_return;
    }
    engine::HttpOptions options = checksumRequestOptions;
    options.httpsOnly = true;  // redirects too
    // The slot is shared with the callback, so an answer arriving after this routine has ended
    // still has somewhere valid to go.
    auto reply = std::make_shared<std::optional<engine::HttpResult>>();
    _request = engine::Http::Get(
        address, [reply](engine::HttpResult result) { *reply = std::move(result); }, options);
    // A plain pointer is enough for the wait, since reply lives in this routine's frame
    // throughout.
    const std::optional<engine::HttpResult>* arrived = reply.get();
    auto answered = [arrived] { return arrived->has_value(); };
    co_await engine::WaitUntil(answered);

    const engine::HttpResult& result = **reply;
    if (!result.Ok()) {
        // Named by the last segment of url, which is empty since url ends with "/".
        std::string error = result.error;
        if (result.httpCode != 0) error += " (HTTP " + std::to_string(result.httpCode) + ")";
        Log::Message(url.substr(url.rfind('/') + 1) + ": Error: " + error);
    } else {
        OnRequestCompleted(result);
    }
    FinishCheck();
}

void AssetBundleManager::OnRequestCompleted(const engine::HttpResult& request) {
    // An empty or refused answer changes neither the list nor the file, so FinishCheck can still
    // turn to the stored list.
    if (request.body.empty()) return;
    Log::Message(ForLog(request.body));
    auto parsed = engine::ChecksumList::Parse(request.body);
    if (!parsed) {
        Log::Warning("AssetBundleManager: the server's checksum list is refused: " + parsed.error);
        return;
    }
    std::vector<Data> fresh = AcceptedEntries(*parsed.value);
    S().list = fresh;
    S().listFromServer = true;

    // Read before the write below replaces the file, as old and new are compared afterwards.
    std::optional<std::vector<Data>> old = StoredList();
    engine::Files::WriteText(StoredListPath(), request.body);
    if (!old) return;  // the first start drops nothing

    constexpr std::size_t kSuffix = 7;  // ".bundle"
    for (const Data& before : *old) {
        const Data* now = engine::ChecksumList::Find(fresh, before.name);
        // A bundle no longer listed keeps its cached copy. The length test keeps the unsigned
        // subtraction below from wrapping round and leaves at least one character of name.
        if (!now || now->name.find("bundle") == std::string::npos || now->name.size() <= kSuffix) continue;
        if (now->crc == before.crc) continue;
        // "hero.bundle" has 11 characters, so the first 4 remain: "hero". With kCacheSuffix added,
        // this is the same key that DownloadBundle stores under.
        std::string stem = now->name.substr(0, now->name.size() - kSuffix);
        Log::Message("deleting bundle: " + stem);
        engine::BundleCache::Clear(stem + kCacheSuffix);
    }
}

// Ends with at most one of onCompleteLoad and OnLoadFailed, and empty callbacks are skipped. The
// arguments are taken by value because the routine runs on after the caller's own variables may be
// gone.
engine::Routine AssetBundleManager::DownloadBundle(std::string name, ShowProgress showProgress,
                                                   CompleteLoad onCompleteLoad, LoadFailed OnLoadFailed) {
    const std::string entry = name + kCacheSuffix;
    if (activeAssetBundle.IsValid()) {
        // The wanted bundle is already active, so it is handed over at once and reported as
        // cached, without waiting for a check.
        if (activeAssetBundle.Key() == entry) {
            if (onCompleteLoad) onCompleteLoad(activeAssetBundle, true);
            co_return;
        }
        // The old bundle goes before the new one is looked for, so a failure further down does not
        // bring it back.
        engine::Bundles::Unload(activeAssetBundle);
        activeAssetBundle = {};
    }
    if (!engine::SafePath::IsPlainFileName(name)) {
        Log::Error("Bundle '" + name + "' refused: not a plain file name");
        Fail(OnLoadFailed);
        co_return;
    }

    auto checking = [] { return S().checksRunning > 0; };
    // Until the checks finish, the list may be empty or about to be replaced.
    co_await engine::WaitWhile(checking);
    if (!S().available) {
        Log::Warning("Bundle '" + name + "' is unavailable: no content server");
        Fail(OnLoadFailed);
        co_return;
    }
    // This points into the shared list, which a later check may replace, so it is used up before
    // the next co_await.
    const Data* listed = engine::ChecksumList::Find(S().list, name + kBundleExtension);
    std::optional<std::uint32_t> crc = listed ? engine::Crc32::Parse(listed->crc) : std::nullopt;
    if (!crc) {
        Log::Warning("Bundle '" + name + "' is unavailable: no valid checksum for it in " + kChecksumFile);
        Fail(OnLoadFailed);
        co_return;
    }
    // Asked before the download starts, since that may fill the cache itself. The answer decides
    // whether a lost connection ends the wait and whether progress is shown, and it is passed on
    // to the caller.
    const bool wasCached = engine::BundleCache::IsCached(entry, *crc);

    std::string address = url + name + kBundleExtension;
    Log::Message("url: " + address);
    engine::BundleDownload download = engine::BundleCache::Download(address, entry, *crc, {}, {}, bundleRequestOptions);
    while (!download.IsDone()) {
        // A cached bundle needs no connection, so being offline only ends the wait for one that is
        // not cached.
        if (!wasCached && !InternetManager::IsInternetWorking()) {
            Fail(OnLoadFailed);
            co_return;
        }
        Log::Message("Progres: " + ProgressText(download.Progress()));
        if (!wasCached && showProgress) showProgress(download.Progress());
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    engine::Bundle bundle = download.Result();
    // A finished download may still have failed, so both the error and the bundle are tested
    // before it becomes active.
    if (download.Error() != engine::BundleError::None || !bundle.IsValid()) {
        Fail(OnLoadFailed);
        co_return;
    }
    activeAssetBundle = bundle;
    if (onCompleteLoad) onCompleteLoad(bundle, wasCached);
}

engine::Routine AssetBundleManager::LoadAssetBundle(std::string name, CompleteFileLoad onCompleteLoad,
                                                    LoadFailed OnLoadFailed) {
    // The comparison and the file path below both use the lowercase name, so "Hero" and "hero" ask
    // for the same bundle.
    name = Lower(std::move(name));
    if (activeAssetBundle.IsValid()) {
        if (activeAssetBundle.Name() == name) {
            if (onCompleteLoad) onCompleteLoad(activeAssetBundle);
            co_return;
        }
        engine::Bundles::Unload(activeAssetBundle);
        activeAssetBundle = {};
    }
    // Read on a later frame, as a load from the device's storage would arrive.
    co_await engine::NextFrame();
    // Stays invalid for a refused name, a missing file or a failed load, so one test below handles
    // all three.
    engine::Bundle bundle;
    if (engine::SafePath::IsPlainFileName(name)) {
        std::string file = engine::Assets::FullPath(ShippedBundlePath(name));
        if (!file.empty() && engine::Files::Exists(file)) bundle = engine::Bundles::LoadFile(file);
    }
    if (!bundle.IsValid()) {
        Fail(OnLoadFailed);
        Log::Warning("Failed to load AssetBundle!" + name);
        co_return;
    }
    activeAssetBundle = bundle;
    if (onCompleteLoad) onCompleteLoad(bundle);
}

std::string AssetBundleManager::ShippedBundlePath(const std::string& name) {
    // The editor uses the android folder, as does each platform other than iOS.
    const bool ios = !engine::DeviceProfile::Get().isEditor && Utils::GetPlatform() == AppPlatform::IOS;
    return std::string(kShippedFolder) + "/" + (ios ? "ios" : "android") + "/" + name + kBundleExtension;
}

bool AssetBundleManager::IsBundleDownloaded(const std::string& name) {
    std::string entry = Lower(name) + kCacheSuffix;
    if (!engine::SafePath::IsPlainFileName(entry)) return false;
    // A cached version counts whatever its checksum, so true does not promise that it matches the
    // current list.
    return !engine::BundleCache::Versions(entry).empty();
}

std::string AssetBundleManager::BuildFolder(const std::string& base, const std::string& platform,
                                            const std::string& build) {
    if (base.empty()) return {};
    std::string folder = base;
    // Added only when missing, so "host/cdn" and "host/cdn/" give the same folder.
    if (folder.back() != '/') folder += '/';
    // Base "host/cdn", identifier "app.id", platform "android" and build "27" give
    // "host/cdn/app.id/android/27/". File names are appended straight after the closing slash.
    return folder + engine::AppInfo::ApplicationIdentifier() + "/" + platform + "/" + build + "/";
}

// Keeps the order of the entries; a refused one is logged and dropped without spoiling the rest.
std::vector<AssetBundleManager::Data> AssetBundleManager::AcceptedEntries(const std::vector<Data>& entries) {
    std::vector<Data> accepted;
    accepted.reserve(entries.size());
    for (const Data& entry : entries) {
        if (engine::SafePath::IsPlainFileName(entry.name)) {
            accepted.push_back(entry);
        } else {
            Log::Warning("AssetBundleManager: checksum entry '" + entry.name + "' refused: not a plain file name");
        }
    }
    return accepted;
}

// Hands out the shared list itself, so its contents change when a check replaces it; copy it to
// keep it across frames.
const std::vector<AssetBundleManager::Data>& AssetBundleManager::KnownChecksums() { return S().list; }

engine::HttpOptions AssetBundleManager::DefaultChecksumOptions() {
    engine::HttpOptions options;
    options.connectTimeout = std::chrono::seconds(10);
    options.timeout = std::chrono::seconds(30);
    // That is 1,048,576 bytes, a limit on how much of an answer is held in memory.
    options.maxBodyBytes = 1u << 20;
    options.stallTime = std::chrono::seconds(10);
    options.httpsOnly = true;
    return options;
}

}  // namespace toolkit
