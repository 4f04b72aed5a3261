/*
 * Looks up authored picture names in a map read from a JSON file, and finds the folder their files
 * are in. The first lookup or folder query loads the default file, unless a map was loaded before.
 * Loading is all or nothing: each entry is checked as it is read, and one bad entry empties the
 * whole map. An engine reset clears everything, so the next use reads the default file again.
 */
#include "engine/render/PictureMap.h"

#include <cstdlib>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/SafePath.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

struct MapState {
    bool read = false;
    std::filesystem::path folder;                    // from the map file
    std::optional<std::filesystem::path> setFolder;  // SetFolder wins over the environment and the file
    std::unordered_map<std::string, MappedPicture> pictures;
};

MapState& M() {
    static auto* m = new MapState();
    return *m;
}

const bool g_registered = [] {
    Engine::AddResetHook([] { PictureMap::Clear(); });
    return true;
}();

bool ReadColor(const Json::Value& value, Color& color, std::string& error) {
    if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
        error = "tint: expected [r, g, b] or [r, g, b, a]";
        return false;
    }
    // Alpha starts at 1 for tints of three numbers: [1, 0.5, 0] becomes (1, 0.5, 0, 1). The
    // caller's colour is written only once every number has been read.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) {
            error = "tint: expected numbers";
            return false;
        }
        c[i] = value[i].get<float>();
    }
    color = {c[0], c[1], c[2], c[3]};
    return true;
}

// Unknown fields are refused, so a misspelt "scael" is reported instead of being ignored. Keys
// starting with "//" are skipped and can hold notes.
bool ReadEntry(const std::string& name, const Json::Value& value, MappedPicture& picture, std::string& error) {
    auto fail = [&](const std::string& why) {
        // The reason passed in may be error itself; the new text is built in full before it is
        // assigned.
        error = "\"" + name + "\": " + why;
        return false;
    };
    if (!value.is_object()) return fail(std::string("expected object, got ") + Json::KindName(value));
    for (const auto& [key, _] : value.items())
        if (key != "path" && key != "tint" && key != "scale" && !key.starts_with("//"))
            return fail("unknown field " + key);
    if (!Json::Read(value, "path", picture.path, error) || !Json::Read(value, "scale", picture.scale, error))
        return fail(error);
    if (picture.path.empty()) return fail("no path");
    // Only the relative path is being tested, so any base will do; the real folder is not settled
    // yet and can change later.
    if (!SafePath::Join("/folder", picture.path)) return fail("path leaves the folder: " + picture.path);
    // Written as a negation so that a scale that is not a number is refused along with zero and
    // negative ones.
    if (!(picture.scale > 0)) return fail("scale must be above 0");
    if (value.contains("tint") && !ReadColor(value["tint"], picture.tint, error)) return fail(error);
    return true;
}

void EnsureRead() {
    if (M().read) return;
    M().read = true;  // a broken map is reported once, not on every picture
    auto file = PictureMap::DefaultFile();
    // A missing default file is not an error: the map stays empty and nothing is logged.
    if (Files::Exists(file)) PictureMap::Load(file);
}

}  // namespace

std::filesystem::path PictureMap::DefaultFile() {
    return std::filesystem::path(Assets::Root()) / "config" / "pictures.json";
}

bool PictureMap::Load(const std::filesystem::path& file) {
    auto& m = M();
    // Marked first, so a later lookup does not load the default file over this map, even when this
    // load fails.
    m.read = true;
    m.pictures.clear();
    m.folder.clear();
    auto fail = [&](const std::string& why) {
        // Removes the entries accepted before the bad one, so a half-read map is never used.
        m.pictures.clear();
        Log::Warning("Picture map '" + file.string() + "' not loaded: " + why);
        return false;
    };
    auto text = Files::ReadText(file);
    if (!text) return fail("unreadable");
    auto parsed = Json::Parse(*text);
    if (!parsed) return fail(parsed.error);
    const auto& root = *parsed.value;
    if (!root.is_object()) return fail(std::string("expected object, got ") + Json::KindName(root));
    std::string folder, error;
    if (!Json::Read(root, "folder", folder, error)) return fail(error);
    if (root.contains("pictures")) {
        const auto& pictures = root["pictures"];
        if (!pictures.is_object()) return fail("pictures: expected object");
        for (const auto& [name, value] : pictures.items()) {
            MappedPicture picture;
            if (!ReadEntry(name, value, picture, error)) return fail(error);
            m.pictures.emplace(name, std::move(picture));
        }
    }
    // Set only on success; after a failure the folder from the file is empty, like the map.
    m.folder = folder;
    return true;
}

std::optional<MappedPicture> PictureMap::Find(std::string_view name) {
    EnsureRead();
    auto& pictures = M().pictures;
    // The map's default hash takes only a std::string, so the name is copied for the search.
    auto it = pictures.find(std::string(name));
    if (it == pictures.end()) return std::nullopt;
    return it->second;
}

std::optional<std::filesystem::path> PictureMap::FileOf(const MappedPicture& picture) {
    return SafePath::Join(Folder(), picture.path);
}

// SetFolder comes first, then the environment variable, then the map file. A variable set to
// nothing counts as unset, but an empty path given to SetFolder still wins.
std::filesystem::path PictureMap::Folder() {
    EnsureRead();
    if (M().setFolder) return *M().setFolder;
    if (const char* env = std::getenv("SANDBOX_PICTURES_DIR"); env && *env) return env;
    return M().folder;
}

// Kept apart from the file's folder, so it survives a later Load and lasts until Clear.
void PictureMap::SetFolder(std::filesystem::path folder) { M().setFolder = std::move(folder); }

void PictureMap::Clear() {
    auto& m = M();
    // Makes the next lookup read the default file, even if the map being cleared came from another
    // one.
    m.read = false;
    m.folder.clear();
    m.setFolder.reset();
    m.pictures.clear();
}

}  // namespace engine
