#pragma once
#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// Names and paths that come from outside (servers, downloaded content) pass through here
// before they touch the disk, so none of them can reach outside the folder meant for them.
class SafePath {
public:
    // A single file name: not empty, not "." or "..", no '/', '\\', NUL or control characters.
    static bool IsPlainFileName(std::string_view name);

    // root/relative (made absolute), or none when relative is absolute, holds NUL, '\\' or control characters,
    // or when the lexically normalised result is not strictly inside root.
    // Symbolic links are not resolved: this guards names, not the file system's layout.
    static std::optional<std::filesystem::path> Join(const std::filesystem::path& root,
                                                     std::string_view relative);
};

}  // namespace engine
