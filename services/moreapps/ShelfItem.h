#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiImage.h"
#include "services/moreapps/ShelfData.h"

namespace services {

// One tile of the more-apps shelf: the app's picture, title and a button to get or open it.
class ShelfItem : public engine::Component {
    ENGINE_REFLECT(ShelfItem);

public:
    enum class ItemType { BigBanner = 0, SmallBanner = 1 };
    static constexpr float kLockSeconds = 1.0f;

    // Raised by every button press of any tile, with the app and its place on the shelf.
    static engine::Event<const std::string&, int>& OnGetNowButtonClicked();

    std::string url;
    std::string bundleId;
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::Label> title;
    engine::Ref<engine::Label> description;
    engine::Ref<engine::Label> featuredText;
    engine::Ref<engine::Button> getNowButton;
    bool canOpenApp = false;
    bool canPressButton = true;
    ItemType itemType = ItemType::SmallBanner;

    void Start() override;

    void SetItemInfo(std::shared_ptr<engine::Sprite> itemIcon, const ShelfData::ShelfItemInfo& appInfo);
    void SetItemType(ItemType type) { itemType = type; }
    void OnGetNowButtonPressed();
    // 1 for the large tile; a small one counts from 2 in the order of the grid.
    int Position() const;

private:
    engine::Task<> Unlock();
};

}  // namespace services
