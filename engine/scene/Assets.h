#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>

#include "engine/scene/DataAsset.h"

namespace engine {

// Loaded assets by path, one shared instance per path and type. Paths are relative to the
// assets folder; data assets (types derived from DataAsset) are read from data/<path>.json.
// A missing asset is none and one warning, never a crash. Main thread only.
class Assets {
public:
    template <class T>
    using Loader = std::function<std::shared_ptr<T>(const std::string& path)>;
    using ExistsTest = std::function<bool(const std::string& path)>;

    // How assets of type T are made from a path. exists answers for authored references
    // without loading; by default a file at the path (with or without an extension) counts.
    template <class T>
    static void RegisterLoader(Loader<T> loader, ExistsTest exists = {}) {
        RegisterErased(typeid(T), [loader = std::move(loader)](const std::string& path) -> std::shared_ptr<void> {
            return loader(path);
        }, std::move(exists));
    }

    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            auto asset = LoadData(path);
            auto typed = std::dynamic_pointer_cast<T>(asset);
            if (asset && !typed) WarnWrongType(*asset, typeid(T));
            return typed;
        } else {
            return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
        }
    }

    // Puts an asset made in code under a path, as if it had been loaded from there.
    template <class T>
    static void Add(const std::string& path, std::shared_ptr<T> asset) {
        if constexpr (std::is_base_of_v<DataAsset, T>) AddData(path, std::move(asset));
        else AddErased(typeid(T), path, std::move(asset));
    }

    // A file at the path, with or without an extension, or an asset added under it.
    static bool Exists(const std::string& path);
    // Whether a reference to a T at path can be resolved (the loader's test for T).
    template <class T>
    static bool Exists(const std::string& path) {
        if constexpr (std::is_base_of_v<DataAsset, T>) return DataExists(path);
        else return ExistsErased(typeid(T), path);
    }

    // The file for a relative path; empty when the path would leave the assets folder. When the
    // assets folder has no such file, the file sources are asked in the order they were added.
    static std::string FullPath(const std::string& relative);

    // Folders of content that arrived after the build (downloaded bundles): a source gives the
    // file that holds a relative path, or none. Sources stay across Engine::Reset.
    using FileSource = std::function<std::optional<std::string>(const std::string& relative)>;
    static int AddFileSource(FileSource source);
    static void RemoveFileSource(int id);

    // Forgets the assets at a path (every type), so the next load reads it again.
    static void Unload(const std::string& path);
    // Forgets loaded assets nobody else holds. Data assets stay: their state outlives scenes.
    static void UnloadUnused();
    // Forgets everything loaded or added, and resets the fields of data assets so that assets
    // referring to each other are freed; Engine::Reset does this.
    static void Clear();

    // The assets folder: SANDBOX_ASSETS_DIR unless set (tests, packaged builds). Setting it
    // forgets what was loaded; Engine::Reset leaves it as set.
    static void SetRoot(const std::string& root);
    static std::string Root();

    // A text resource (assets/resources/<name>.txt or .json).
    static std::optional<std::string> LoadText(const std::string& name);

    // Grows whenever cached assets are dropped; references compare it to drop stale copies.
    static uint64_t Generation();

private:
    static void RegisterErased(std::type_index type, std::function<std::shared_ptr<void>(const std::string&)> loader,
                               ExistsTest exists);
    static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
    static void AddErased(std::type_index type, const std::string& path, std::shared_ptr<void> asset);
    static bool ExistsErased(std::type_index type, const std::string& path);
    static std::shared_ptr<DataAsset> LoadData(const std::string& path);
    static void WarnWrongType(const DataAsset& asset, const std::type_info& wanted);
    static void AddData(const std::string& path, std::shared_ptr<DataAsset> asset);
    static bool DataExists(const std::string& path);
};

// An authored reference to an asset by path (sprites, clips, skeleton data, fonts, materials,
// mixer groups, data assets). Loads on first Get and keeps a weak hold afterwards.
template <class T>
class AssetRef {
public:
    std::string path;

    AssetRef() = default;
    explicit AssetRef(std::string assetPath) : path(std::move(assetPath)) {}

    bool IsSet() const { return !path.empty(); }

    std::shared_ptr<T> Get() const {
        if (path.empty()) return nullptr;
        if (generation_ == Assets::Generation() && cachedPath_ == path) {
            if (auto held = cache_.lock()) return held;
        }
        auto loaded = Assets::Load<T>(path);
        cache_ = loaded;
        cachedPath_ = path;
        generation_ = Assets::Generation();
        return loaded;
    }

    bool operator==(const AssetRef& other) const { return path == other.path; }

private:
    mutable std::weak_ptr<T> cache_;
    mutable std::string cachedPath_;
    mutable uint64_t generation_ = 0;
};

}  // namespace engine
