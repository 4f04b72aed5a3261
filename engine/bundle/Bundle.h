#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A loaded bundle, by handle; reads as invalid once unloaded. While it is loaded its files are
// asset files like those under the assets folder (Assets::FullPath finds them; the assets
// folder's own files win): its scenes load through SceneManager by the names ScenePaths()
// gives, its templates through Templates, its data assets through Assets::Load, and its
// "catalogue.json" adds keys to the Catalogue.
class Bundle {
public:
    Bundle() = default;
    Bundle(std::uint32_t index, std::uint32_t generation) : index_(index), generation_(generation) {}

    bool IsValid() const;
    // What it is loaded under: its cache name, or the manifest's name for a file loaded directly.
    std::string Key() const;
    std::string Name() const;  // the manifest's
    std::int64_t Version() const;
    std::uint32_t Crc() const;  // of the whole bundle file
    // Paths of its files, in bundle order.
    std::vector<std::string> Files() const;
    bool Contains(std::string_view path) const;
    // Its scenes (scenes/<name>.json) by the names SceneManager loads them by, in bundle order.
    std::vector<std::string> ScenePaths() const;

    bool operator==(const Bundle&) const = default;

private:
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

// Loading and unloading bundles. Main thread only. A bundle that fails any check is refused
// with one error line naming it and what is wrong, and leaves nothing behind.
class Bundles {
public:
    // A bundle file (one shipped with the game, say), loaded under its manifest name; with
    // expectedCrc, only when the file's crc32 is that.
    static Bundle LoadFile(const std::filesystem::path& file, std::optional<std::uint32_t> expectedCrc = {});
    // Bundle bytes, loaded under key (a plain name). Loading a key that is loaded already gives
    // that bundle when the bytes are the same, else unloads it first.
    static Bundle Load(std::span<const std::uint8_t> bytes, std::string_view key,
                       std::optional<std::uint32_t> expectedCrc = {});

    static Bundle Find(std::string_view key);
    static std::vector<Bundle> Loaded();  // in load order

    // Forgets its files, every asset loaded from them and its catalogue keys. Whoever holds an
    // asset keeps it; objects built from it stay (the active scene too).
    static void Unload(Bundle bundle);
    static void UnloadAll();  // Engine::Reset does this
};

}  // namespace engine
