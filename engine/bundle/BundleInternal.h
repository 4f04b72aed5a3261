#pragma once
// Private to engine/bundle: what its files share.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleFormat.h"

namespace engine::detail {

// Loads bytes already parsed (and, when crc is known, checked) under key.
Bundle MountBundle(std::span<const std::uint8_t> bytes, const BundleManifest& manifest, std::string_view key,
                   std::uint32_t crc);
// Everything inside folder, then folder itself; links are removed, never followed.
bool RemoveFolder(const std::filesystem::path& folder);
// At most BundleFormat::kMaxBundleBytes of a file; none (logged) otherwise.
std::optional<std::vector<std::uint8_t>> ReadBundleFile(const std::filesystem::path& file);

// Where the cache keeps version crc of name; none (logged) for a name that is not plain.
std::optional<std::filesystem::path> CachedFile(std::string_view name, std::uint32_t crc);
void DropOtherVersions(std::string_view name, std::uint32_t keep);

// The staging files of the downloads under way.
std::vector<std::filesystem::path> StagingInFlight();

BundleDownload StartDownload(std::string url, std::string name, std::uint32_t crc, BundleCache::Progress progress,
                             BundleCache::Done done, HttpOptions options);

}  // namespace engine::detail
