/*
 * Decides which names and paths a bundle may use. IsSafe splits a path at each '/' and holds every
 * segment to IsName, while IsDataFile looks only at the extension, so a caller that needs both
 * must ask both.
 */
#include "engine/bundle/BundlePath.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/io/SafePath.h"

namespace engine {
namespace {

// Lower case with the dot, because IsDataFile lowers the extension before comparing.
constexpr std::array<std::string_view, 7> kDataExtensions = {".json", ".txt", ".png", ".jpg", ".jpeg", ".wav", ".ogg"};

bool Fail(std::string* why, std::string text) {
    if (why) *why = std::move(text);
    return false;
}

}  // namespace

bool BundlePath::IsName(std::string_view name) { return SafePath::IsPlainFileName(name) && name.front() != '.'; }

bool BundlePath::IsSafe(std::string_view path, std::string* why) {
    if (path.empty()) return Fail(why, "empty path");
    if (path.size() > kMaxLength) return Fail(why, "longer than " + std::to_string(kMaxLength) + " characters");
    if (path.front() == '/') return Fail(why, "absolute path");
    std::size_t depth = 0;
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" start reaches 2, the path's size, and yields
    // an empty segment, which is refused. For "a" start also becomes 2, past the size of 1, and
    // the loop ends.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view segment = path.substr(start, end - start);
        if (segment.empty()) return Fail(why, "empty segment");
        if (segment == "." || segment == "..") return Fail(why, "'" + std::string(segment) + "' segment");
        if (!IsName(segment)) return Fail(why, "segment is not a plain name");
        // The file name counts as a segment too, so 16 segments pass and the 17th is refused.
        if (++depth > kMaxDepth) return Fail(why, "deeper than " + std::to_string(kMaxDepth) + " folders");
        start = end + 1;
    }
    // Plain segments without ".." cannot leave their folder; the SafePath::Join done wherever
    // such a path meets the disk checks that again.
    return true;
}

// Only the last extension counts: "scenes/Forest.JSON" passes and "a.png.exe" does not. A name
// whose only dot comes first, such as ".json", has no extension here.
bool BundlePath::IsDataFile(std::string_view path) {
    auto slash = path.rfind('/');
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    std::string extension(file.substr(dot));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kDataExtensions.begin(), kDataExtensions.end(), extension) != kDataExtensions.end();
}

}  // namespace engine
