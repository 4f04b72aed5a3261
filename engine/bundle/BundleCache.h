#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleDownload.h"
#include "engine/net/Http.h"

namespace engine {

// Downloaded bundles kept on disk under the persistent data folder, by a cache name the
// caller chooses (a plain name, say "forest-scene") and the crc32 of the bundle file. A version
// is cached only once its bytes have that crc and parse as a sound bundle; one version a name
// is kept, so caching one drops the name's others. Everything inside Root() belongs to the
// cache. Main thread only.
class BundleCache {
public:
    using Progress = std::function<void(float progress)>;
    using Done = std::function<void(const BundleDownload& download)>;

    static std::filesystem::path Root();  // <persistent data folder>/bundles
    // Creates the root when missing; false (logged) when it cannot be.
    static bool Ready();

    static bool IsCached(std::string_view name, std::uint32_t crc);
    static std::vector<std::uint32_t> Versions(std::string_view name);

    // Keeps bytes as version crc of name; false (logged) when they do not check out.
    static bool Add(std::string_view name, std::uint32_t crc, std::span<const std::uint8_t> bytes);
    // Loads a cached version under name, checking its crc again; a damaged one is dropped.
    static Bundle Load(std::string_view name, std::uint32_t crc);

    // Where downloads are written until they check out.
    static std::filesystem::path IncomingFolder();  // Root()/.incoming
    // Deletes what interrupted downloads left in IncomingFolder(); downloads under way keep
    // their files. Runs at start and from ClearAll.
    static void SweepIncoming();

    // Drops every cached version of name; loaded bundles stay loaded.
    static void Clear(std::string_view name);
    // Every cached version of every name and what interrupted downloads left; loaded bundles
    // and downloads under way keep their files.
    static void ClearAll();

    // The bundle at url as version crc of name, loaded: from the cache when it is there, else
    // fetched through Http with progress, checked and cached. Nothing completes inside this
    // call; progress and done run on the main thread from a later frame on. A fetch whose bytes
    // do not check out is deleted and not cached.
    static BundleDownload Download(std::string url, std::string name, std::uint32_t crc, Progress progress = {},
                                   Done done = {}, HttpOptions options = DownloadOptions());
    // Bundles may be large: a 512 MB cap and a five-minute limit (ten seconds to connect), but
    // ten seconds without progress fail it; https only, redirects included.
    static HttpOptions DownloadOptions();
};

}  // namespace engine
