#include "engine/io/SafePath.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Windows-style separators and control characters have no place in a name we were sent.
bool HasForbiddenCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '\\';
    });
}

// Components of a normalised path, without the empty one a trailing separator leaves.
std::vector<std::filesystem::path> Components(const std::filesystem::path& path) {
    std::vector<std::filesystem::path> parts(path.begin(), path.end());
    if (!parts.empty() && parts.back().empty()) parts.pop_back();
    return parts;
}

}  // namespace

bool SafePath::IsPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    if (name.size() > 255) return false;  // longer than any file system here allows
    if (name.find('/') != std::string_view::npos) return false;
    return !HasForbiddenCharacter(name);
}

std::optional<std::filesystem::path> SafePath::Join(const std::filesystem::path& root,
                                                    std::string_view relative) {
    if (root.empty() || relative.empty() || HasForbiddenCharacter(relative)) return std::nullopt;
    std::filesystem::path rel{std::string(relative)};
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;

    std::error_code ec;
    auto base = std::filesystem::absolute(root, ec).lexically_normal();
    if (ec) return std::nullopt;
    auto joined = (base / rel).lexically_normal();
    auto baseParts = Components(base);
    auto joinedParts = Components(joined);
    if (joinedParts.size() <= baseParts.size()) return std::nullopt;
    if (!std::equal(baseParts.begin(), baseParts.end(), joinedParts.begin())) return std::nullopt;
    return joined;
}

}  // namespace engine
