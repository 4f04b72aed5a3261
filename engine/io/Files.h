#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The game's files on disk. Failures return false or none and are logged; nothing throws.
// Every write is atomic (see AtomicFile) and creates missing parent folders.
class Files {
public:
    using Path = std::filesystem::path;

    // SANDBOX_DATA_DIR when set, else $XDG_DATA_HOME/sandbox, else ~/.local/share/sandbox.
    static Path ResolveDefaultPersistentPath();
    // The app calls this with its --data-dir argument; until then the default above is used.
    static void SetPersistentDataPath(Path path);
    static Path PersistentDataPath();
    // A path inside the persistent folder, through SafePath::Join.
    static std::optional<Path> PersistentPath(std::string_view relative);

    static std::optional<std::string> ReadText(const Path& path);  // a leading UTF-8 BOM is dropped
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const Path& path);
    static bool WriteText(const Path& path, std::string_view text);  // UTF-8, written without a BOM
    static bool WriteBytes(const Path& path, std::span<const std::uint8_t> bytes);

    static bool Exists(const Path& path);
    static bool CreateFolder(const Path& path);  // with parents; true when it exists afterwards
    static bool DeleteFile(const Path& path);    // true when no file is there afterwards
    // Removes everything inside folder but not folder itself. Symbolic links inside are removed,
    // never followed; a folder that is itself a link is refused.
    static bool DeleteUnder(const Path& folder);
    // Names of the regular files directly inside folder, sorted.
    static std::vector<std::string> List(const Path& folder);
};

}  // namespace engine
