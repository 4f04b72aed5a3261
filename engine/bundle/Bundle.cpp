/*
 * Keeps the loaded bundles and makes their files answer asset lookups. Both ways of loading verify
 * the checksum, parse the manifest and then meet in MountBundle, which unpacks the files into a
 * folder of their own, adds the catalogue and records the bundle in a slot. One resolver,
 * registered at the first mount, searches the live slots in load order, so mounting or dropping a
 * bundle changes what paths resolve to and the asset registries must be told to forget them.
 * Handles carry a slot index and a generation, and Drop raises the generation so that old handles
 * read as invalid. The state is shared and has no locking.
 */
#include "engine/bundle/Bundle.h"

#include <algorithm>
#include <fstream>
#include <memory>
#include <unordered_set>

#include "engine/bundle/BundleCache.h"
#include "engine/bundle/BundleInternal.h"
#include "engine/bundle/BundlePath.h"
#include "engine/bundle/Catalogue.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/SafePath.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCatalogueFile = "catalogue.json";
constexpr std::string_view kUnpackedFolder = ".loaded";

// What is kept of a mounted bundle. The bytes it came from are not: its files are read from folder
// from then on.
struct Loaded {
    std::string key;
    std::string name;
    std::int64_t version = 0;
    std::uint32_t crc = 0;
    std::vector<std::string> files;
    std::unordered_set<std::string> exact;
    std::unordered_set<std::string> stems;  // paths without their extension, as assets are named
    fs::path folder;                        // where its files are unpacked
};

// A place that handles point at; bundle is null while it is free. Generations start at 1, so a
// default Bundle, with index 0 and generation 0, does not match a fresh slot.
struct Slot {
    std::uint32_t generation = 1;
    std::unique_ptr<Loaded> bundle;
};

// Slots stay in place when a bundle goes, since handles hold their index; order alone shrinks.
// Each index in order has a bundle, which the loops over it rely on when they dereference without
// a check.
struct BundleState {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> order;  // live slots in load order
    // What Assets::AddFileSource returned; 0 means that Resolve is not registered yet.
    int source = 0;
    bool sweptLeftovers = false;
};

BundleState& B() {
    static BundleState state;
    return state;
}

// Null for an index out of range, for an outdated generation and for a free slot. The pointer is
// good until that bundle is dropped.
const Loaded* Get(std::uint32_t index, std::uint32_t generation) {
    auto& b = B();
    if (index >= b.slots.size() || b.slots[index].generation != generation) return nullptr;
    return b.slots[index].bundle.get();
}

// Cuts at the last dot of the file name only: "audio/x.wav" becomes "audio/x", while "v1.2/readme"
// is unchanged because its dot comes before the last slash.
std::string WithoutExtension(const std::string& path) {
    auto slash = path.rfind('/');
    auto dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path;
    return path.substr(0, dot);
}

// The part between folder and extension: "scenes/cave/one.json" with "scenes/" and ".json" gives
// "cave/one". The size test turns away "scenes/.json", whose name would be empty.
std::optional<std::string> Inside(const std::string& path, std::string_view folder, std::string_view extension) {
    if (!path.starts_with(folder) || !path.ends_with(extension) || path.size() <= folder.size() + extension.size())
        return std::nullopt;
    return path.substr(folder.size(), path.size() - folder.size() - extension.size());
}

// Drops what the registries remember about a path, found or missing, so the next use reads
// whatever now answers for it.
void ForgetAssets(const std::vector<std::string>& files) {
    // One file can be remembered under several names, so each is unloaded: "data/items.json" is
    // dropped as "items", as "data/items.json" and as "data/items".
    for (const auto& path : files) {
        if (auto t = Inside(path, "templates/", ".json")) Templates::Unload(*t);
        if (auto d = Inside(path, "data/", ".json")) Assets::Unload(*d);
        Assets::Unload(path);
        if (auto stem = WithoutExtension(path); stem != path) Assets::Unload(stem);
    }
}

// The earliest loaded bundle wins when several hold the same path. A match by stem gives back a
// path that still lacks its extension, just as it was asked for.
std::optional<std::string> Resolve(const std::string& relative) {
    for (auto index : B().order) {
        const Loaded& bundle = *B().slots[index].bundle;
        if (bundle.exact.count(relative) || bundle.stems.count(relative)) return (bundle.folder / relative).string();
    }
    return std::nullopt;
}

// Empties the folder first so that files of an earlier bundle cannot mix with these. On failure,
// files already written stay behind, and the caller removes the folder.
bool Unpack(std::span<const std::uint8_t> bytes, const BundleManifest& manifest, const fs::path& folder) {
    if (!Files::DeleteUnder(folder) || !Files::CreateFolder(folder)) return false;
    for (const auto& entry : manifest.files) {
        auto target = SafePath::Join(folder, entry.path);
        if (!target) return false;  // cannot happen for a parsed manifest; never write outside
        std::error_code ec;
        // The error is not looked at here: without its folder the file cannot be opened, and the
        // stream check below reports that.
        fs::create_directories(target->parent_path(), ec);
        std::ofstream out(*target, std::ios::binary | std::ios::trunc);
        auto data = BundleFormat::Data(bytes, manifest, entry);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closing flushes the buffer, so the check after it also catches a write that fails only
        // at the end, as on a full disk.
        out.close();
        if (!out) {
            Log::Error("Bundle: cannot write '" + target->string() + "'");
            return false;
        }
    }
    return true;
}

// Expects the index of a live slot. It is taken by value because callers read it out of order,
// which is changed here.
void Drop(std::uint32_t index) {
    auto& b = B();
    auto& slot = b.slots[index];
    // Moved out rather than destroyed, since the key, file list and folder are needed below. With
    // the slot empty and out of order, Resolve no longer finds these files by the time the
    // registries forget them, so a reload cannot bring them back.
    std::unique_ptr<Loaded> bundle = std::move(slot.bundle);
    ++slot.generation;
    std::erase(b.order, index);
    Catalogue::RemoveDocument(bundle->key);
    ForgetAssets(bundle->files);
    // Asset types name their paths their own way ("sounds/x" for audio/sounds/x.wav): what
    // nobody holds is dropped, so none of it is served from the registry after this.
    Assets::UnloadUnused();
    detail::RemoveFolder(bundle->folder);
    Log::Message("Bundle '" + bundle->key + "' unloaded");
}

// Runs during static initialisation, so an engine reset unloads the bundles without any set-up
// call.
const bool kResetHook = [] {
    Engine::AddResetHook([] { Bundles::UnloadAll(); });
    return true;
}();

}  // namespace

namespace detail {

// Removes the contents and then the folder itself. If the folder is already gone, fs::remove
// reports no error, so that step counts as done.
bool RemoveFolder(const fs::path& folder) {
    if (!Files::DeleteUnder(folder)) return false;
    std::error_code ec;
    fs::remove(folder, ec);
    return !ec;
}

std::optional<std::vector<std::uint8_t>> ReadBundleFile(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec) {
        Log::Error("Bundle file '" + file.string() + "' cannot be read: " + ec.message());
        return std::nullopt;
    }
    // Checked from the file's size before reading, so an oversized file is never brought into
    // memory. A file of exactly the limit passes.
    if (size > BundleFormat::kMaxBundleBytes) {
        Log::Error("Bundle file '" + file.string() + "' refused: larger than " +
                   std::to_string(BundleFormat::kMaxBundleBytes) + " bytes");
        return std::nullopt;
    }
    return Files::ReadBytes(file);
}

// Expects bytes whose checksum is crc and whose parsed manifest is manifest; neither is checked
// again here. The cheap refusals come first, the disk is touched next, and the bundle becomes
// visible to lookups only at the end.
Bundle MountBundle(std::span<const std::uint8_t> bytes, const BundleManifest& manifest, std::string_view keyText,
                   std::uint32_t crc) {
    (void)kResetHook;
    auto& b = B();
    std::string key(keyText);
    // The key also names the folder the files are unpacked into, so it has to be a plain name
    // before any path is built from it.
    if (!BundlePath::IsName(key)) {
        Log::Error("Bundle refused: '" + key + "' is not a plain name");
        return {};
    }
    if (Bundle held = Bundles::Find(key); held.IsValid()) {
        if (held.Crc() == crc) return held;
        Log::Message("Bundle '" + key + "' is loaded in another version; unloading it first");
        // Has to happen before unpacking: both versions use the same folder, and unloading the old
        // one later would delete the new one's files.
        Bundles::Unload(held);
    }

    std::optional<CatalogueDocument> catalogue;
    for (const auto& entry : manifest.files) {
        if (entry.path != kCatalogueFile) continue;
        auto data = BundleFormat::Data(bytes, manifest, entry);
        std::string error;
        // Parsed before anything is written, so a bad catalogue refuses the bundle with no files
        // to clean up.
        catalogue = CatalogueDocument::Parse({reinterpret_cast<const char*>(data.data()), data.size()}, error);
        if (!catalogue) {
            Log::Error("Bundle '" + key + "' refused: " + std::string(kCatalogueFile) + ": " + error);
            return {};
        }
    }

    fs::path unpacked = BundleCache::Root() / kUnpackedFolder;
    // Done once a run, at the first mount to get this far, when no loaded bundle has files there
    // yet. Sweeping later would delete the files of bundles in use.
    if (!b.sweptLeftovers) {
        b.sweptLeftovers = true;  // what an earlier run left unpacked
        RemoveFolder(unpacked);
    }
    fs::path folder = unpacked / key;
    if (!Unpack(bytes, manifest, folder)) {
        Log::Error("Bundle '" + key + "' refused: its files cannot be unpacked into '" + folder.string() + "'");
        RemoveFolder(folder);
        return {};
    }
    // Added only once unpacking has succeeded, so the failures above have no keys to take back.
    if (catalogue) Catalogue::AddDocument(key, std::move(*catalogue));

    auto loaded = std::make_unique<Loaded>();
    loaded->key = key;
    loaded->name = manifest.name;
    loaded->version = manifest.version;
    loaded->crc = crc;
    loaded->folder = folder;
    for (const auto& entry : manifest.files) {
        loaded->files.push_back(entry.path);
        loaded->exact.insert(entry.path);
        loaded->stems.insert(WithoutExtension(entry.path));
    }
    // Takes the first free slot, or a new one. A reused slot keeps the generation Drop raised:
    // after (0, 1) is unloaded, the next bundle there is (0, 2) and the old handle stays invalid.
    std::uint32_t index = 0;
    while (index < b.slots.size() && b.slots[index].bundle) ++index;
    if (index == b.slots.size()) b.slots.emplace_back();
    b.slots[index].bundle = std::move(loaded);
    b.order.push_back(index);
    // Once is enough, since Resolve reads the live order at each call.
    if (b.source == 0) b.source = Assets::AddFileSource(Resolve);
    ForgetAssets(b.slots[index].bundle->files);  // earlier misses may now be found
    Log::Message("Bundle '" + key + "' loaded: " + std::to_string(manifest.files.size()) + " files");
    return Bundle(index, b.slots[index].generation);
}

}  // namespace detail

bool Bundle::IsValid() const { return Get(index_, generation_) != nullptr; }

std::string Bundle::Key() const {
    auto* b = Get(index_, generation_);
    return b ? b->key : std::string();
}
std::string Bundle::Name() const {
    auto* b = Get(index_, generation_);
    return b ? b->name : std::string();
}
std::int64_t Bundle::Version() const {
    auto* b = Get(index_, generation_);
    return b ? b->version : 0;
}
std::uint32_t Bundle::Crc() const {
    auto* b = Get(index_, generation_);
    return b ? b->crc : 0;
}
std::vector<std::string> Bundle::Files() const {
    auto* b = Get(index_, generation_);
    return b ? b->files : std::vector<std::string>();
}
// Wants the full path with its extension; stems, which Resolve accepts, do not count here.
bool Bundle::Contains(std::string_view path) const {
    auto* b = Get(index_, generation_);
    return b && b->exact.count(std::string(path));
}
// Takes the JSON files under "scenes/" except "scenes/build.json".
std::vector<std::string> Bundle::ScenePaths() const {
    std::vector<std::string> scenes;
    if (auto* b = Get(index_, generation_)) {
        for (const auto& path : b->files)
            if (auto name = Inside(path, "scenes/", ".json"); name && *name != "build") scenes.push_back(*name);
    }
    return scenes;
}

Bundle Bundles::LoadFile(const fs::path& file, std::optional<std::uint32_t> expectedCrc) {
    auto bytes = detail::ReadBundleFile(file);
    if (!bytes) return {};
    // Computed even when no checksum is expected, because MountBundle uses it to tell whether a
    // key is already loaded with the same content.
    std::uint32_t crc = Crc32::Of(*bytes);
    if (expectedCrc && crc != *expectedCrc) {
        Log::Error("Bundle file '" + file.string() + "' refused: checksum " + Crc32::ToText(crc) +
                   " is not the expected " + Crc32::ToText(*expectedCrc));
        return {};
    }
    std::string error;
    auto manifest = BundleFormat::Parse(*bytes, error);
    if (!manifest) {
        Log::Error("Bundle file '" + file.string() + "' refused: " + error);
        return {};
    }
    return detail::MountBundle(*bytes, *manifest, manifest->name, crc);
}

// Differs from LoadFile in taking the key from the caller; the manifest's name is then only what
// Bundle::Name reports.
Bundle Bundles::Load(std::span<const std::uint8_t> bytes, std::string_view key, std::optional<std::uint32_t> expectedCrc) {
    std::uint32_t crc = Crc32::Of(bytes);
    if (expectedCrc && crc != *expectedCrc) {
        Log::Error("Bundle '" + std::string(key) + "' refused: checksum " + Crc32::ToText(crc) + " is not the expected " +
                   Crc32::ToText(*expectedCrc));
        return {};
    }
    std::string error;
    auto manifest = BundleFormat::Parse(bytes, error);
    if (!manifest) {
        Log::Error("Bundle '" + std::string(key) + "' refused: " + error);
        return {};
    }
    return detail::MountBundle(bytes, *manifest, key, crc);
}

Bundle Bundles::Find(std::string_view key) {
    for (auto index : B().order) {
        const auto& slot = B().slots[index];
        if (slot.bundle->key == key) return Bundle(index, slot.generation);
    }
    return {};
}

std::vector<Bundle> Bundles::Loaded() {
    std::vector<Bundle> out;
    for (auto index : B().order) out.emplace_back(index, B().slots[index].generation);
    return out;
}

// A handle that is no longer valid matches nothing and is ignored. The loop must end right after
// Drop, which erases from the vector being walked.
void Bundles::Unload(Bundle bundle) {
    for (auto index : B().order) {
        if (Bundle(index, B().slots[index].generation) == bundle) {
            Drop(index);
            return;
        }
    }
}

// Goes from the newest to the oldest; each Drop takes one index out of order, which ends the loop.
void Bundles::UnloadAll() {
    while (!B().order.empty()) Drop(B().order.back());
}

}  // namespace engine
