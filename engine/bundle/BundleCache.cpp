/*
 * Stores bundle files on disk, one folder for each name and one file for each version, where the
 * file name is the checksum of the content. Adding checks the bytes, writes the file and then
 * deletes the other versions; loading checks the file again and passes it on to be mounted.
 * Folders starting with a dot share the same root, for unfinished downloads and for the unpacked
 * files of loaded bundles, so clearing has to step around them. No index is kept in memory: what
 * is cached is read from the folders at each call.
 */
#include "engine/bundle/BundleCache.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "engine/bundle/BundleInternal.h"
#include "engine/bundle/BundlePath.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kExtension = ".bundle";

// Eight lowercase digits padded with zeros, and one byte for the terminator: 0x1a2b gives
// "00001a2b". The fixed width is what lets FromFileName check by length.
std::string Hex(std::uint32_t crc) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", crc);
    return text;
}

// The reverse of the naming in CachedFile: "00001a2b.bundle" gives 0x1a2b, and other names give
// none.
std::optional<std::uint32_t> FromFileName(std::string_view file) {
    if (file.size() != 8 + kExtension.size() || !file.ends_with(kExtension)) return std::nullopt;
    std::uint32_t crc = 0;
    auto [end, ec] = std::from_chars(file.data(), file.data() + 8, crc, 16);
    // Parsing stops without an error at the first character that is not a hex digit, so the end
    // has to be compared as well.
    if (ec != std::errc() || end != file.data() + 8) return std::nullopt;
    // Uppercase digits parse too, but "00001A2B.bundle" is not the path CachedFile would build, so
    // such a file could be listed and never opened.
    if (Hex(crc) != file.substr(0, 8)) return std::nullopt;  // only the form we write
    return crc;
}

// The folder of a name; none (logged) for a name that is not a plain one.
std::optional<fs::path> FolderOf(std::string_view name) {
    if (!BundlePath::IsName(name)) {
        Log::Error("Bundle cache: '" + std::string(name) + "' is not a plain name");
        return std::nullopt;
    }
    return BundleCache::Root() / std::string(name);
}

}  // namespace

namespace detail {

// Only builds the path; the file need not exist.
std::optional<fs::path> CachedFile(std::string_view name, std::uint32_t crc) {
    auto folder = FolderOf(name);
    if (!folder) return std::nullopt;
    return *folder / (Hex(crc) + std::string(kExtension));
}

void DropOtherVersions(std::string_view name, std::uint32_t keep) {
    auto folder = FolderOf(name);
    if (!folder) return;
    for (const auto& file : Files::List(*folder)) {
        auto crc = FromFileName(file);
        // A file whose name does not parse has no checksum to match, so it is deleted along with
        // the other versions.
        if (crc && *crc == keep) continue;
        Files::DeleteFile(*folder / file);
    }
}

}  // namespace detail

fs::path BundleCache::Root() { return Files::PersistentDataPath() / "bundles"; }

bool BundleCache::Ready() {
    if (Files::CreateFolder(Root())) return true;
    Log::Error("Bundle cache: cannot make '" + Root().string() + "'");
    return false;
}

// Looks only for the file; its content is checked when it is loaded. A bad name or a file system
// error reads as not cached.
bool BundleCache::IsCached(std::string_view name, std::uint32_t crc) {
    auto file = detail::CachedFile(name, crc);
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::vector<std::uint32_t> BundleCache::Versions(std::string_view name) {
    std::vector<std::uint32_t> out;
    if (auto folder = FolderOf(name)) {
        for (const auto& file : Files::List(*folder))
            if (auto crc = FromFileName(file)) out.push_back(*crc);
    }
    return out;
}

// The checks come before the write, so a file under this name was complete and parsed when it was
// stored.
bool BundleCache::Add(std::string_view name, std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    auto file = detail::CachedFile(name, crc);
    if (!file) return false;
    std::string what = "Bundle '" + std::string(name) + "' not cached: ";
    if (std::uint32_t actual = Crc32::Of(bytes); actual != crc) {
        Log::Error(what + "checksum " + Crc32::ToText(actual) + " is not the expected " + Crc32::ToText(crc));
        return false;
    }
    std::string error;
    // Only whether it parses matters here; the manifest is read again at loading.
    if (!BundleFormat::Parse(bytes, error)) {
        Log::Error(what + error);
        return false;
    }
    // Older versions go only after the new one is written, so a failed write leaves them usable.
    if (!Files::WriteBytes(*file, bytes)) return false;
    detail::DropOtherVersions(name, crc);
    return true;
}

// A version that is absent gives a warning, while one that is there but fails a check is deleted.
// The bundle is mounted under the cache name, which may differ from the name in its manifest.
Bundle BundleCache::Load(std::string_view name, std::uint32_t crc) {
    auto file = detail::CachedFile(name, crc);
    if (!file) return {};
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec)) {
        Log::Warning("Bundle '" + std::string(name) + "' version " + Crc32::ToText(crc) + " is not cached");
        return {};
    }
    auto bytes = detail::ReadBundleFile(*file);
    std::string problem;
    // Doubles as the sign of success: it stays empty on each failing branch below, so one test
    // covers them all.
    std::optional<BundleManifest> manifest;
    if (!bytes) {
        problem = "unreadable";
    } else if (std::uint32_t actual = Crc32::Of(*bytes); actual != crc) {
        problem = "checksum " + Crc32::ToText(actual) + " is not " + Crc32::ToText(crc);
    } else if (manifest = BundleFormat::Parse(*bytes, problem); !manifest) {
        // problem says why
    }
    if (!manifest) {
        Log::Error("Cached bundle '" + std::string(name) + "' is damaged (" + problem + "); dropping it");
        // With the file gone, IsCached answers false for this version and it can be fetched again.
        Files::DeleteFile(*file);
        return {};
    }
    return detail::MountBundle(*bytes, *manifest, name, crc);
}

fs::path BundleCache::IncomingFolder() { return Root() / ".incoming"; }

// Removes what interrupted downloads left behind, but keeps the files of downloads still running.
// A folder that does not exist simply yields no entries.
void BundleCache::SweepIncoming() {
    fs::path folder = IncomingFolder();
    std::vector<std::string> keep;
    for (const fs::path& staging : detail::StagingInFlight()) keep.push_back(staging.filename().string());
    // A download under way writes a hidden temporary file named after its staging file.
    auto inUse = [&keep](const std::string& file) {
        // With "a" in flight, both "a" and ".a.tmp-1" are kept, while "b" is swept.
        return std::any_of(keep.begin(), keep.end(), [&file](const std::string& k) {
            return file == k || file.starts_with("." + k + ".tmp-");
        });
    };
    int swept = 0;
    std::error_code ec;
    // Collected first and deleted afterwards, because whether a directory iterator notices entries
    // removed during the walk is unspecified.
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (!inUse(it->path().filename().string())) doomed.push_back(it->path());
    for (const fs::path& path : doomed) {
        std::error_code typeError;
        // symlink_status does not follow links, so a link to a folder is deleted as a file and the
        // folder it points to keeps its contents.
        bool removed = fs::is_directory(fs::symlink_status(path, typeError)) ? detail::RemoveFolder(path)
                                                                              : Files::DeleteFile(path);
        if (removed) ++swept;
    }
    if (swept > 0) Log::Message("Bundle cache: swept " + std::to_string(swept) + " unfinished downloads");
}

// Takes away the stored files only. A bundle of this name that is loaded goes on working, since it
// reads from its unpacked copy elsewhere.
void BundleCache::Clear(std::string_view name) {
    auto folder = FolderOf(name);
    if (!folder) return;
    detail::RemoveFolder(*folder);
    Log::Message("Bundle cache: dropped every version of '" + std::string(name) + "'");
}

void BundleCache::ClearAll() {
    std::error_code ec;
    fs::path root = Root();
    std::vector<fs::path> doomed;
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        // Dot folders hold downloads in flight and unpacked loaded bundles, which stay usable.
        if (it->path().filename().string().starts_with('.')) continue;
        doomed.push_back(it->path());
    }
    for (const auto& path : doomed) {
        std::error_code typeError;
        if (fs::is_directory(fs::symlink_status(path, typeError))) detail::RemoveFolder(path);
        else Files::DeleteFile(path);
    }
    // The loop above skipped the downloads folder as a whole; this clears out of it what is no
    // longer in use.
    SweepIncoming();
    Log::Message("Bundle cache: cleared");
}

HttpOptions BundleCache::DownloadOptions() {
    HttpOptions options;
    options.connectTimeout = std::chrono::seconds(10);
    options.timeout = std::chrono::minutes(5);
    // The same limit as ReadBundleFile applies, so a download that fits is not refused for its
    // size when loaded.
    options.maxBodyBytes = BundleFormat::kMaxBundleBytes;
    options.stallTime = std::chrono::seconds(10);
    options.httpsOnly = true;
    return options;
}

BundleDownload BundleCache::Download(std::string url, std::string name, std::uint32_t crc, Progress progress, Done done,
                                     HttpOptions options) {
    return detail::StartDownload(std::move(url), std::move(name), crc, std::move(progress), std::move(done),
                                 std::move(options));
}

}  // namespace engine
