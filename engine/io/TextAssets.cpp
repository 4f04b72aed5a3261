/*
 * Reads text resources by name below a root folder that the whole process shares behind a mutex.
 */
#include "engine/io/TextAssets.h"

#include "engine/io/Files.h"
#include "engine/io/SafePath.h"

#include <mutex>

namespace engine {
namespace {

struct RootState {
    std::mutex mutex;
    std::filesystem::path root = SANDBOX_ASSETS_DIR;
};

// Built on first use, so calls made during static initialisation elsewhere find it ready.
RootState& State() {
    static RootState state;
    return state;
}

}  // namespace

void TextAssets::SetRoot(std::filesystem::path assetsRoot) {
    std::lock_guard lock(State().mutex);
    State().root = std::move(assetsRoot);
}

std::filesystem::path TextAssets::Root() {
    std::lock_guard lock(State().mutex);
    return State().root;
}

std::optional<std::string> TextAssets::Load(std::string_view resourcePath) {
    for (const char* extension : {".txt", ".json"}) {
        std::string name(resourcePath);
        name.append(extension);
        auto path = SafePath::Join(Root() / "resources", name);
        // A name that leaves the folder does so with either extension, so the second is not tried.
        if (!path) return std::nullopt;
        std::error_code ec;
        // An existing .txt decides, even if reading it fails.
        if (std::filesystem::is_regular_file(*path, ec)) return Files::ReadText(*path);
    }
    return std::nullopt;
}

}  // namespace engine
