#pragma once
#include <string>
#include <string_view>

namespace engine {

// Paths inside bundles and catalogues: plain relative paths of plain names ("scenes/Forest.json"),
// so nothing taken from a download can name a place outside the folder it is unpacked into.
class BundlePath {
public:
    static constexpr std::size_t kMaxLength = 512;
    static constexpr std::size_t kMaxDepth = 16;

    // Segments separated by single '/', each a SafePath plain file name that does not start
    // with '.'; not absolute, no "..", no empty segment, at most kMaxLength characters.
    // why (when given) says what is wrong.
    static bool IsSafe(std::string_view path, std::string* why = nullptr);
    // A file a bundle may carry: data only (JSON and text, PNG and JPEG pictures, WAV and OGG
    // sounds), never code.
    static bool IsDataFile(std::string_view path);
    // A bundle or cache name: a plain file name that does not start with '.'.
    static bool IsName(std::string_view name);
};

}  // namespace engine
