/*
 * Finds a scene's JSON by name, compiles it into a tree and builds that tree in the world. Loading
 * and checking share Compile: Populate uses cached templates, logs the problems and builds, while
 * CheckScene reads templates afresh, is strict and only returns errors. Added scenes and the
 * strict flag live in one static state that the reset hook empties. Install must run before
 * SceneManager can load scenes this way.
 */
#include "engine/scene/SceneData.h"

#include <algorithm>
#include <filesystem>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/scene/Assets.h"
#include "engine/scene/ObjectTree.h"
#include "engine/scene/SceneInternal.h"
#include "engine/scene/Templates.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct SceneState {
    std::unordered_map<std::string, std::string> added;  // name → JSON text
    bool strict = false;
};

// A static inside a function is made on first use, so it is ready even for calls during static
// initialisation.
SceneState& S() {
    static SceneState state;
    return state;
}

// Scene data lives for a test case at most: Engine::Reset forgets it (loaders and the assets
// folder stay).
const bool kResetHook = [] {
    // The bool exists only so that this runs at static initialisation, once per program, however
    // often Install is called.
    Engine::AddResetHook([] {
        Assets::Clear();
        Templates::Clear();
        S().added.clear();
        S().strict = false;
    });
    return true;
}();

// Also names the scene in messages, even when its text came from AddScene and no such file exists.
std::string FileOf(const std::string& name) { return "scenes/" + name + ".json"; }

std::optional<std::string> Source(const std::string& name) {
    // Added text wins over a file of the same name.
    if (auto it = S().added.find(name); it != S().added.end()) return it->second;
    std::string full = Assets::FullPath(FileOf(name));
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing, so an unreachable file
    // counts as no scene.
    if (full.empty() || !fs::is_regular_file(full, ec)) return std::nullopt;
    return Files::ReadText(full);
}

detail::TreeResult Compile(const std::string& name, bool strict, bool freshTemplates) {
    detail::TreeResult result;
    std::string file = FileOf(name);
    auto text = Source(name);
    if (!text) {
        result.errors.push_back(file + ": no such scene");
        return result;
    }
    auto parsed = Json::Parse(*text);
    if (!parsed) {
        result.errors.push_back(file + ": not valid JSON: " + parsed.error);
        return result;
    }
    // Starts empty for each compile, as no template is being read yet.
    std::vector<std::string> stack;
    auto templates = [strict, freshTemplates](const std::string& path, std::vector<std::string>& s) {
        // Only the fresh route is passed the strict flag.
        return freshTemplates ? detail::FreshTemplate(path, strict, s) : detail::CachedTemplate(path, s);
    };
    return detail::CompileTree(*parsed.value, false, file, strict, templates, stack);
}

// Checks everything first: a bad scene creates nothing.
bool Populate(const std::string& name) {
    auto result = Compile(name, S().strict, false);
    // Warnings are logged even when the scene goes on to build.
    for (const auto& w : result.warnings) Log::Warning(w);
    for (const auto& e : result.errors) Log::Error(e);
    if (!result.tree) return false;
    detail::Build(*result.tree, {});
    return true;
}

std::vector<std::string> ReadBuildList() {
    std::string full = Assets::FullPath("scenes/build.json");
    std::error_code ec;
    // Having no build list is not an error; it gives an empty one.
    if (full.empty() || !fs::is_regular_file(full, ec)) return {};
    auto text = Files::ReadText(full);
    auto parsed = text ? Json::Parse(*text) : JsonResult<Json::Value>{};
    if (!parsed) {
        Log::Error("scenes/build.json: not valid JSON: " + parsed.error);
        return {};
    }
    auto names = Json::TryFrom<std::vector<std::string>>(*parsed.value);
    if (!names) {
        Log::Error("scenes/build.json: expected a list of scene names: " + names.error);
        return {};
    }
    return *names.value;
}

// Relative paths of the .json files under folder, without the extension, sorted.
std::vector<std::string> JsonFilesUnder(const fs::path& folder, bool recursive) {
    std::vector<std::string> out;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return out;
    auto add = [&](const fs::directory_entry& e) {
        if (!e.is_regular_file() || e.path().extension() != ".json") return;
        auto relative = fs::relative(e.path(), folder, ec);
        // Turns templates/Item/ball.json into "Item/ball"; generic_string keeps forward slashes on
        // every platform, as template paths are written.
        out.push_back(relative.replace_extension().generic_string());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(folder, ec)) add(e);
    } else {
        for (const auto& e : fs::directory_iterator(folder, ec)) add(e);
    }
    // Directory iteration has no fixed order; sorting keeps the list, and so the order of reported
    // errors, steady.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

namespace detail {
bool StrictLoading() { return S().strict; }
}  // namespace detail

void SceneData::Install() {
    (void)kResetHook;
    SceneManager::SetPopulator(Populate, [](const std::string& name) { return SceneData::Exists(name); });
    // The list is read once here, so a changed build.json reaches SceneManager only through
    // another Install.
    SceneManager::SetBuildList(ReadBuildList());
}

// Replaces earlier text under the same name. The JSON is not parsed until the scene is loaded or
// checked.
void SceneData::AddScene(const std::string& name, std::string json) { S().added[name] = std::move(json); }

// Looks in the same places as Source but does not open the file, so true does not mean the scene
// will load.
bool SceneData::Exists(const std::string& name) {
    if (S().added.count(name)) return true;
    std::string full = Assets::FullPath(FileOf(name));
    std::error_code ec;
    return !full.empty() && fs::is_regular_file(full, ec);
}

void SceneData::SetStrict(bool strict) { S().strict = strict; }
bool SceneData::Strict() { return S().strict; }

// Strict whatever SetStrict says; warnings are left out of the result.
std::vector<std::string> SceneData::CheckScene(const std::string& name) { return Compile(name, true, true).errors; }

std::vector<std::string> SceneData::CheckAll() {
    std::vector<std::string> errors;
    auto append = [&](std::vector<std::string> more) { errors.insert(errors.end(), more.begin(), more.end()); };
    fs::path root = Assets::Root();
    for (const auto& name : JsonFilesUnder(root / "scenes", false)) {
        // build.json lies among the scenes but holds a list of names, not objects.
        if (name == "build") continue;
        append(CheckScene(name));
    }
    for (const auto& name : ReadBuildList()) {
        // A listed scene supplied through AddScene counts as present.
        if (!Exists(name)) errors.push_back("scenes/build.json: no scene named '" + name + "'");
    }
    for (const auto& path : JsonFilesUnder(root / "templates", true)) append(Templates::Check(path));
    for (const auto& path : JsonFilesUnder(root / "data", true)) append(detail::CheckDataAsset(path));
    return errors;
}

std::string SceneData::WriteAsset(const DataAsset& asset) {
    // typeid of the reference gives the asset's actual derived type, not DataAsset. An
    // unregistered type gives an empty string.
    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(asset)));
    if (!type || !type->fromAsset) return {};
    WriteContext context;
    Json::Value document;
    document["type"] = type->name;
    // fromAsset takes a non-const pointer, hence the cast; the write closures then read the
    // instance as const.
    document["fields"] = codec::WriteFields(*type, type->fromAsset(const_cast<DataAsset*>(&asset)), context);
    return Json::Write(document, 2);
}

}  // namespace engine
