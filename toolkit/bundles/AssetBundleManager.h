#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/ChecksumList.h"
#include "engine/core/Component.h"
#include "engine/net/Http.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"

namespace toolkit {

// This build's content bundles on the content server: when it starts it works out the build's
// folder there and compares the server's checksum list with the one kept from the last start,
// dropping cached bundles whose checksum changed; DownloadBundle then fetches a bundle through
// the cache. A bundle is only ever used once its bytes match the list's checksum. With no
// content server set the feature stays unavailable and every download fails at once.
class AssetBundleManager : public engine::Component {
    ENGINE_REFLECT(AssetBundleManager);

public:
    using Data = engine::ChecksumEntry;
    using ShowProgress = std::function<void(float progress)>;
    using CompleteLoad = std::function<void(engine::Bundle bundle, bool wasCached)>;
    using LoadFailed = std::function<void()>;
    using CompleteFileLoad = std::function<void(engine::Bundle bundle)>;

    static constexpr const char* kChecksumFile = "checksum.json";
    static constexpr const char* kBundleExtension = ".bundle";
    static constexpr const char* kCacheSuffix = "-scene";
    // Bundles shipped with the game: assets/bundles/<"android" or "ios">/<name>.bundle. The
    // folder may be empty or missing.
    static constexpr const char* kShippedFolder = "bundles";

    // The build's folder on the server once a manager has started; empty before, and while no
    // content server is set.
    static inline std::string url;
    // The one bundle held loaded at a time.
    static inline engine::Bundle activeAssetBundle;

    // Used instead of the device's values inside the development editor.
    std::string testBuildNumber = "820";
    std::string testPlatform = "ios";

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Creates the folder when missing and readies the bundle cache kept under the persistent
    // data folder; false (logged) when it cannot be.
    static bool AddCacheAtPath(const std::filesystem::path& path);
    engine::Routine CheckForChanges();
    static void OnRequestCompleted(const engine::HttpResult& request);

    // A step routine for the caller to start on one of its own components. Exactly one of
    // onCompleteLoad and OnLoadFailed runs, unless the host dies first.
    static engine::Routine DownloadBundle(std::string name, ShowProgress showProgress, CompleteLoad onCompleteLoad,
                                          LoadFailed OnLoadFailed);
    // A step routine that loads a bundle shipped with the game (its name lower-cased); exactly one
    // of the callbacks runs, unless the host dies first.
    static engine::Routine LoadAssetBundle(std::string name, CompleteFileLoad onCompleteLoad, LoadFailed OnLoadFailed);
    // "bundles/<platform>/<name>.bundle" under the assets folder.
    static std::string ShippedBundlePath(const std::string& name);
    // Whether some version of the bundle (its name lower-cased) is in the cache.
    static bool IsBundleDownloaded(const std::string& name);

    // base + application id + "/" + platform + "/" + build + "/", a "/" put after base when it
    // has none; empty when base is.
    static std::string BuildFolder(const std::string& base, const std::string& platform, const std::string& build);
    // The entries whose names are plain file names; the others are logged and left out, so
    // nothing a server sends can name a place outside the cache.
    static std::vector<Data> AcceptedEntries(const std::vector<Data>& entries);
    // The list the downloads check against: the server's of this start, else the kept one.
    static const std::vector<Data>& KnownChecksums();

    // Every request ends: a list of names and numbers gets the client's usual time-outs, a
    // stall limit and a small cap, a bundle the cache's. Both are https only (plain http only
    // to this machine), redirects included, whatever these say. Tests shorten them.
    static engine::HttpOptions DefaultChecksumOptions();
    static inline engine::HttpOptions checksumRequestOptions = DefaultChecksumOptions();
    static inline engine::HttpOptions bundleRequestOptions = engine::BundleCache::DownloadOptions();

private:
    // The comparison is over, well or not: downloads waiting for it may go on.
    void FinishCheck();

    engine::HttpRequest _request;
    bool _checking = false;
};

}  // namespace toolkit
