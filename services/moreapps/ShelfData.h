#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "services/remote/Backoff.h"

namespace services {

// The more-apps data: the maker's other apps, downloaded once a process into the data folder
// "shelf", and the order the shelf shows them in.
class ShelfData : public engine::Component {
    ENGINE_REFLECT(ShelfData);

public:
    // One app of the catalogue.
    struct ShelfItemInfo {
        ShelfItemInfo() = default;
        ShelfItemInfo(std::string id, std::string storeUrl) : bundleId(std::move(id)), url(std::move(storeUrl)) {}

        std::string bundleId;
        std::string url;
        std::string title;
        std::string description;
        std::string featured_title;
        std::string featured_description;
        std::string icon;
        std::string banner;
        int serverDefinedScore = 0;
        int score = -1;
        std::vector<std::string> countries;
    };
    using Item = std::shared_ptr<ShelfItemInfo>;

    // The content document, read whole.
    struct Content {
        std::string badge;
        std::vector<ShelfItemInfo> apps;
    };

    static constexpr const char* SHELF = "shelf";
    static constexpr const char* SHELF_HASH = "shelf-hash";
    static constexpr const char* keyScorePrefix = "score_";
    static constexpr const char* keyAppPrefix = "app_";
    static constexpr int APP_INSTALLED = 1;
    static constexpr int APP_NOT_INSTALLED = 0;
    static constexpr const char* kShelfPath = "/shelf/v3/";

    // The data object kept for the run; none before it exists.
    static inline engine::Ref<ShelfData> _instance;
    static inline std::vector<Item> apps;
    static inline std::vector<Item> cloneApps;
    static inline std::vector<Item> notInstalledApps;
    static inline std::map<std::string, Item> shelfItemDictionary;
    static inline std::string badgeName;
    static inline std::shared_ptr<engine::Sprite> badgeSprite;
    static inline bool isAllShelfItemsDownloaded = false;
    static inline bool canShowShelf = false;
    static inline bool hasOpenedTheMarket = false;

    void Start() override;

    // The "url" of the first loaded app whose bundle id is this application's identifier;
    // empty when none matches, it has no url, or nothing is loaded yet.
    std::string GetCurrentAppStoreUrl() const;
    // Whether the app ran before: a catalogue hash was stored.
    static bool HasShelfHash();
    // Stands in for a processed catalogue (tests of its readers).
    void SetShelfItems(std::vector<ShelfItemInfo> items);

    // The metadata address for a language code; the interface language when code is empty.
    // Empty when no catalogue server is configured.
    std::string GetShelfUrl(const std::string& languageShortCode) const;
    // The download chain from a metadata address.
    engine::Task<> DownloadMetaJson(std::string url);

    static void CheckToShowShelf();
    static std::vector<Item> ShelfRotationLogic();
    static void OnNotInstalledAppHasOpened(const std::string& bundleId);
    static void OnCloseForParents(const std::string& bundleId);
    static Item GetBundleIdInfo(const std::string& bundleId);
    static void ResetScores();

    // The content document's apps and badge; none when it is not of the catalogue's shape.
    static std::optional<Content> ParseContent(const std::string& text, std::string& error);
    // folder "shelf" of the data folder.
    static std::filesystem::path ShelfFolder();

private:
    engine::Task<> DownloadContent(std::string fileName, std::string md5);
    void ProcessContent(Content content);
    engine::Task<> DownloadPictures();
    engine::Task<bool> DownloadImageAndSave(std::string name);
    static bool HasPicture(const std::string& name);

    std::string _shelfUrl;
    std::string _metadataJsonfUrl;
    std::vector<ShelfItemInfo> _listOfShelfItems;
    Backoff _backoff;
};

}  // namespace services
