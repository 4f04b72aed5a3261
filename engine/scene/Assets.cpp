/*
 * Caches assets by type and path behind the typed templates, which hand over a type_index and get
 * an untyped pointer back. A load looks in the cache, then among known failures, and only then
 * runs the type's registered loader, storing the outcome either way. Files are found under the
 * root first and in the added sources after it. Unloading and changing the root raise the
 * generation, which tells references to look their asset up again.
 */
#include "engine/scene/Assets.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/SafePath.h"
#include "engine/io/TextAssets.h"
#include "engine/scene/SceneInternal.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LoaderEntry {
    std::function<std::shared_ptr<void>(const std::string&)> load;
    Assets::ExistsTest exists;
};

using Key = std::pair<std::type_index, std::string>;

struct AssetState {
    std::string root = SANDBOX_ASSETS_DIR;
    std::unordered_map<std::type_index, LoaderEntry> loaders;
    std::map<Key, std::shared_ptr<void>> cache;
    std::set<Key> missing;  // warned once; retried after Unload or Clear
    // Starts above the 0 that an AssetRef begins with, so a new reference never takes itself for
    // up to date.
    uint64_t generation = 1;
    std::vector<std::pair<int, Assets::FileSource>> sources;
    int nextSource = 0;
};

// Built on first use, so it is ready even for code that runs before main.
AssetState& A() {
    static AssetState state;
    return state;
}

std::string Demangle(const char* name) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : name;
    // The demangler allocates its result with malloc, so it is freed here after the copy; freeing
    // null does nothing.
    std::free(demangled);
    return out;
}

bool FileExists(const std::string& path) {
    std::string full = Assets::FullPath(path);
    if (full.empty()) return false;
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) return true;
    // Paths may leave out the extension, as resource paths do.
    fs::path p(full);
    if (!fs::is_directory(p.parent_path(), ec)) return false;
    for (const auto& e : fs::directory_iterator(p.parent_path(), ec))
        if (e.is_regular_file() && e.path().stem() == p.filename()) return true;
    return false;
}

}  // namespace

// Registering a type again replaces its loader, but assets already cached from the old one stay.
void Assets::RegisterErased(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader,
                            ExistsTest exists) {
    A().loaders[type] = {std::move(loader), std::move(exists)};
    // Earlier failures may have been for want of this loader.
    std::erase_if(A().missing, [&](const Key& k) { return k.first == type; });
}

std::shared_ptr<void> Assets::LoadErased(std::type_index type, const std::string& path) {
    auto& a = A();
    Key key{type, path};
    if (auto it = a.cache.find(key); it != a.cache.end()) return it->second;
    if (a.missing.count(key)) return nullptr;
    auto loader = a.loaders.find(type);
    std::shared_ptr<void> asset;
    std::string why;
    if (loader == a.loaders.end()) {
        why = "no loader is registered for " + Demangle(type.name());
    } else {
        try {
            // May load other assets in turn: no cache iterator is held across the call, and the
            // result is stored afterwards. A throw or a null result both end in the warning below.
            asset = loader->second.load(path);
        } catch (const std::exception& e) {
            why = e.what();
        } catch (...) {
            why = "unknown failure";
        }
    }
    if (!asset) {
        Log::Warning("Asset '" + path + "' (" + Demangle(type.name()) + ") couldn't be loaded" +
                     (why.empty() ? "" : ": " + why));
        // Later loads of this key return null without running the loader or warning again.
        a.missing.insert(key);
        return nullptr;
    }
    a.cache[key] = asset;
    return asset;
}

void Assets::AddErased(std::type_index type, const std::string& path, std::shared_ptr<void> asset) {
    Key key{type, path};
    // An earlier failure must not outlive the asset now supplied. Adding null removes the cached
    // entry instead.
    A().missing.erase(key);
    if (asset) A().cache[key] = std::move(asset);
    else A().cache.erase(key);
}

bool Assets::ExistsErased(std::type_index type, const std::string& path) {
    auto& a = A();
    if (a.cache.count({type, path})) return true;
    // A type with no loader, or with a loader but no test of its own, falls back to looking for a
    // file.
    if (auto it = a.loaders.find(type); it != a.loaders.end() && it->second.exists) return it->second.exists(path);
    return FileExists(path);
}

bool Assets::Exists(const std::string& path) {
    // Keys sort by type first, so a path alone can't be looked up and the cache is scanned.
    for (const auto& [key, asset] : A().cache)
        if (key.second == path) return true;
    return FileExists(path);
}

std::string Assets::FullPath(const std::string& relative) {
    auto joined = SafePath::Join(A().root, relative);
    // A refused path returns before any source sees it.
    if (!joined) return {};
    if (!A().sources.empty()) {
        std::error_code ec;
        if (!fs::exists(*joined, ec)) {
            for (const auto& [id, source] : A().sources)
                if (auto found = source(relative)) return *found;
        }
    }
    // Also reached when no source has the file, so a non-empty result doesn't prove that the file
    // exists.
    return joined->string();
}

int Assets::AddFileSource(FileSource source) {
    // Ids start at 1 and aren't reused after removal. Known failures are kept, so a path that
    // failed before needs an Unload before a new source can supply it.
    A().sources.emplace_back(++A().nextSource, std::move(source));
    return A().nextSource;
}

void Assets::RemoveFileSource(int id) {
    std::erase_if(A().sources, [id](const auto& entry) { return entry.first == id; });
}

void Assets::Unload(const std::string& path) {
    auto& a = A();
    std::erase_if(a.cache, [&](const auto& entry) { return entry.first.second == path; });
    std::erase_if(a.missing, [&](const Key& k) { return k.second == path; });
    detail::UnloadDataAsset(path);
    ++a.generation;
}

void Assets::UnloadUnused() {
    auto& a = A();
    // A count of 1 means the cache is the sole owner; the weak hold of an AssetRef doesn't count.
    // An asset kept alive by another one dropped in the same pass may survive until the next call,
    // depending on key order.
    std::erase_if(a.cache, [](const auto& entry) { return entry.second.use_count() == 1; });
    a.missing.clear();
    ++a.generation;
}

namespace {
// Loaders and file sources are kept. The release flag is passed on to the data assets, where Clear
// and SetRoot differ.
void Drop(bool release) {
    auto& a = A();
    a.cache.clear();
    a.missing.clear();
    detail::ClearDataAssets(release);
    ++a.generation;
}
}  // namespace

void Assets::Clear() { Drop(true); }

void Assets::SetRoot(const std::string& root) {
    A().root = root;
    TextAssets::SetRoot(root);
    // Comes last, so that loads after the drop read from the new root.
    Drop(false);  // whoever still holds an asset keeps it whole
}

std::string Assets::Root() { return A().root; }

std::optional<std::string> Assets::LoadText(const std::string& name) { return TextAssets::Load(name); }

uint64_t Assets::Generation() { return A().generation; }

}  // namespace engine
