#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/bundle/AssetHandle.h"
#include "engine/bundle/CatalogueDocument.h"
#include "engine/scene/Assets.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/Templates.h"

namespace engine {

// Assets by key, loaded asynchronously. A key is looked up in the game's catalogue
// (assets/catalogue.json) and then in those of the loaded bundles, in load order; a key that
// none of them lists is taken as the asset's path itself. What the key names is then made as
// the asset registry makes it, from the assets folder or a loaded bundle:
//   Catalogue::Load<TemplateRef>(key)   a template (the result instantiates it)
//   Catalogue::Load<Settings>(key)      a data asset (Settings derives from DataAsset)
//   Catalogue::Load<Sprite>(key)        any type with a loader registered in Assets
// A load never completes inside Load: it completes at the start of a later frame
// (Phase::EarlyUpdate), or inside WaitForCompletion. A failure is logged once and leaves the
// handle Failed. Main thread only.
class Catalogue {
public:
    template <class T>
    static AssetHandle<T> Load(const std::string& key) {
        return AssetHandle<T>(detail::catalogue::Start(key, KindOf<T>(), &Make<T>));
    }
    // Ends the load (a pending one is dropped and its awaiters get none); every copy of the
    // handle reads as invalid afterwards. Releasing an invalid handle does nothing.
    template <class T>
    static void Release(const AssetHandle<T>& handle) {
        detail::catalogue::Release(handle.Id());
    }

    // The entry a key is listed under, or none.
    static std::optional<CatalogueEntry> Find(const std::string& key);

    // Documents of loaded bundles, by the bundle's key; Bundles adds and removes them.
    static void AddDocument(const std::string& name, CatalogueDocument document);
    static void RemoveDocument(const std::string& name);

    // Makes every load of key fail, for tests of what callers do then. Engine::Reset clears it.
    static void InjectFailure(const std::string& key);

    template <class T>
    static constexpr AssetKind KindOf() {
        if constexpr (std::is_same_v<T, TemplateRef>) return AssetKind::Template;
        else if constexpr (std::is_base_of_v<DataAsset, T>) return AssetKind::Data;
        else return AssetKind::Asset;
    }

private:
    template <class T>
    static std::shared_ptr<void> Make(const std::string& path, std::string& error) {
        if constexpr (std::is_same_v<T, TemplateRef>) {
            if (Templates::Exists(path)) return std::make_shared<TemplateRef>(path);
            error = "no such template";
            return nullptr;
        } else if constexpr (std::is_base_of_v<DataAsset, T>) {
            auto asset = Assets::Load<T>(path);
            if (!asset) error = "no such data asset of this type";
            return asset;
        } else {
            if (!Assets::Exists<T>(path)) {
                error = "no such asset";
                return nullptr;
            }
            auto asset = Assets::Load<T>(path);
            if (!asset) error = "the asset could not be loaded";
            return asset;
        }
    }
};

}  // namespace engine
