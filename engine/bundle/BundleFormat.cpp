/*
 * Checks a bundle held in memory and turns its JSON manifest into a BundleManifest. Parse works
 * from the front: header, manifest length, JSON, then each file entry in order, and last the crc
 * of each file's bytes. Every step relies on the bounds proved by the ones before it, so their
 * order matters. Layout watches for clashing paths along the way, and Data cuts out one file's
 * bytes for Parse and for callers holding a parsed manifest.
 */
#include "engine/bundle/BundleFormat.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/bundle/BundlePath.h"
#include "engine/bundle/Crc32.h"
#include "engine/io/Json.h"

namespace engine {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Sets the error and gives the empty result in one go, so each check in Parse is a single return.
std::optional<BundleManifest> Fail(std::string& error, std::string text) {
    error = std::move(text);
    return std::nullopt;
}

// Two paths that one file system could take for the same file, or a file that is also a folder
// of another, would let one entry overwrite another when unpacked.
class Layout {
public:
    // After "scenes/Forest.json" the sets hold file "scenes/forest.json" and folder "scenes". A
    // later file "Scenes" then clashes, and "scenes/forest.json/a.txt" lies inside another file.
    // Sharing a folder is fine. A refused path may leave some of its folders recorded, which does
    // no harm as Parse gives up there.
    bool Add(const std::string& path, std::string& why) {
        std::string key = Lower(path);
        if (files_.count(key) || folders_.count(key)) {
            why = "clashes with another file";
            return false;
        }
        for (std::size_t slash = key.find('/'); slash != std::string::npos; slash = key.find('/', slash + 1)) {
            std::string folder = key.substr(0, slash);
            if (files_.count(folder)) {
                why = "lies inside another file";
                return false;
            }
            folders_.insert(std::move(folder));
        }
        files_.insert(std::move(key));
        return true;
    }

private:
    std::unordered_set<std::string> files_;
    std::unordered_set<std::string> folders_;
};

}  // namespace

std::optional<BundleManifest> BundleFormat::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
    if (bytes.size() < kHeaderSize) return Fail(error, "shorter than its header");
    if (bytes.size() > kMaxBundleBytes) return Fail(error, "larger than " + std::to_string(kMaxBundleBytes) + " bytes");
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) return Fail(error, "not a bundle (bad magic)");
    std::uint32_t manifestBytes = 0;
    // Lowest byte first, whatever the machine's own order: 2C 01 00 00 gives 0x12C, a manifest of
    // 300 bytes, and data then begins at 312.
    for (int i = 0; i < 4; ++i) manifestBytes |= static_cast<std::uint32_t>(bytes[kMagic.size() + i]) << (8 * i);
    if (manifestBytes > kMaxManifestBytes) return Fail(error, "manifest larger than its limit");
    // Cannot wrap below zero, as the size was found to be at least kHeaderSize above.
    if (manifestBytes > bytes.size() - kHeaderSize) return Fail(error, "truncated manifest");

    std::string_view text(reinterpret_cast<const char*>(bytes.data() + kHeaderSize), manifestBytes);
    auto parsed = Json::Parse(text);
    if (!parsed) return Fail(error, "manifest is not valid JSON: " + parsed.error);
    const auto& document = *parsed.value;
    if (!document.is_object()) return Fail(error, "manifest is not an object");

    BundleManifest manifest;
    manifest.dataOffset = kHeaderSize + manifestBytes;
    auto name = Json::Get<std::string>(document, "name");
    if (!name) return Fail(error, "manifest " + name.error);
    if (!BundlePath::IsName(*name.value)) return Fail(error, "bundle name '" + *name.value + "' is not a plain name");
    manifest.name = std::move(*name.value);
    std::string why;
    if (!Json::Read(document, "version", manifest.version, why)) return Fail(error, "manifest " + why);

    const Json::Value* files = Json::Find(document, "files");
    if (!files) return Fail(error, "manifest 'files': missing");
    if (!files->is_array()) return Fail(error, "manifest 'files' is not an array");
    if (files->size() > kMaxFiles) return Fail(error, "more than " + std::to_string(kMaxFiles) + " files");

    const std::uint64_t dataBytes = bytes.size() - manifest.dataOffset;
    // Where the next file must start, which is also the number of data bytes claimed so far. It
    // never exceeds dataBytes.
    std::uint64_t next = 0;
    Layout layout;
    manifest.files.reserve(files->size());
    for (std::size_t i = 0; i < files->size(); ++i) {
        const auto& item = (*files)[i];
        std::string where = "file " + std::to_string(i);
        if (!item.is_object()) return Fail(error, where + " is not an object");
        auto path = Json::Get<std::string>(item, "path");
        auto offset = Json::Get<std::uint64_t>(item, "offset");
        auto size = Json::Get<std::uint64_t>(item, "size");
        auto crc = Json::Get<std::uint32_t>(item, "crc");
        // All four errors must be empty before the values are dereferenced below.
        for (const std::string* e : {&path.error, &offset.error, &size.error, &crc.error})
            if (!e->empty()) return Fail(error, where + " " + *e);
        BundleEntry entry{std::move(*path.value), *offset.value, *size.value, *crc.value};
        where = "file '" + entry.path + "'";
        if (!BundlePath::IsSafe(entry.path, &why)) return Fail(error, where + " refused: " + why);
        if (!BundlePath::IsDataFile(entry.path)) return Fail(error, where + " refused: not a data file");
        if (!layout.Add(entry.path, why)) return Fail(error, where + " refused: " + why);
        // With sizes 812 and 100 the second file must have offset 812, and next ends at 912. This
        // one comparison rules out both gaps and overlaps.
        if (entry.offset != next) return Fail(error, where + " does not start where the previous one ends");
        // Compares against what is left instead of adding offset and size, since a huge size from
        // the manifest could overflow the sum.
        if (entry.size > dataBytes - next) return Fail(error, where + " runs past the end of the bundle (truncated?)");
        next += entry.size;
        manifest.files.push_back(std::move(entry));
    }
    if (next != dataBytes) return Fail(error, std::to_string(dataBytes - next) + " bytes after the last file");

    // Left until the whole layout has passed, so each span taken here lies inside bytes.
    for (const auto& entry : manifest.files) {
        if (Crc32::Of(Data(bytes, manifest, entry)) != entry.crc) {
            return Fail(error, "file '" + entry.path + "' is damaged (crc mismatch)");
        }
    }
    return manifest;
}

// Does no range check of its own: entry and manifest must come from a successful Parse of these
// same bytes, or subspan is undefined. The span is a view, valid only as long as the bytes are.
std::span<const std::uint8_t> BundleFormat::Data(std::span<const std::uint8_t> bytes, const BundleManifest& manifest,
                                                 const BundleEntry& entry) {
    return bytes.subspan(manifest.dataOffset + entry.offset, entry.size);
}

}  // namespace engine
