#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace services {

// The more-apps data: the maker's other apps, downloaded once a process.
class ShelfData : public engine::Component {
    ENGINE_REFLECT(ShelfData);

public:
    // One app of the catalogue.
    struct ShelfItemInfo {
        std::string bundleId;
        std::string url;
    };

    static constexpr const char* SHELF_HASH = "shelf-hash";

    // The data object kept for the run; none before it exists.
    static inline engine::Ref<ShelfData> _instance;
    static inline bool isAllShelfItemsDownloaded = false;

    void Start() override;

    // The "url" of the first loaded app whose bundle id is this application's identifier;
    // empty when none matches, it has no url, or nothing is loaded yet.
    std::string GetCurrentAppStoreUrl() const;
    // Whether the app ran before: a catalogue hash was stored.
    static bool HasShelfHash();
    // Stands in for a processed catalogue (tests of its readers).
    void SetShelfItems(std::vector<ShelfItemInfo> items) { _listOfShelfItems = std::move(items); }

private:
    void DownloadMetadata();

    std::vector<ShelfItemInfo> _listOfShelfItems;
};

}  // namespace services
