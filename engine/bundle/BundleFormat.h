#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One file of a bundle; offset counts from the start of the bundle's data.
struct BundleEntry {
    std::string path;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;
};

struct BundleManifest {
    std::string name;
    std::int64_t version = 0;
    std::vector<BundleEntry> files;
    std::size_t dataOffset = 0;  // where the data begins in the bundle's bytes
};

// The bundle file: data only, one file, read whole.
//
//   "SBUNDLE1"                      8 bytes
//   manifest length N               4 bytes, little-endian, at most kMaxManifestBytes
//   manifest                        N bytes of UTF-8 JSON:
//       {"name": "forest", "version": 3,
//        "files": [{"path": "scenes/Forest.json", "offset": 0, "size": 812, "crc": 3944887181}, ...]}
//   data                            the files' bytes, back to back, in manifest order
//
// Files lie in order without gaps or overlaps and the data ends exactly at the end of the
// bundle. Paths follow BundlePath::IsSafe and IsDataFile, are unique ignoring letter case, and
// no path is also a folder of another. Other manifest members are ignored.
class BundleFormat {
public:
    static constexpr std::string_view kMagic = "SBUNDLE1";
    static constexpr std::size_t kHeaderSize = 12;
    static constexpr std::uint32_t kMaxManifestBytes = 8u << 20;
    static constexpr std::size_t kMaxFiles = 65536;
    static constexpr std::uint64_t kMaxBundleBytes = 512ull << 20;

    // Checks all of the above and every file's crc. None, with error saying what is wrong,
    // for anything else; never throws.
    static std::optional<BundleManifest> Parse(std::span<const std::uint8_t> bytes, std::string& error);

    // A parsed file's bytes inside the bundle's bytes.
    static std::span<const std::uint8_t> Data(std::span<const std::uint8_t> bytes, const BundleManifest& manifest,
                                              const BundleEntry& entry);
};

}  // namespace engine
