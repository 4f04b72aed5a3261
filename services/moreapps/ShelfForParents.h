#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"
#include "services/moreapps/ShelfData.h"
#include "services/moreapps/ShelfItem.h"

namespace services {

// The more-apps list as a page of the parents' area: every app of the rotation, installed ones
// too, the first as the large tile. Its close key goes straight to the main menu.
class ShelfForParents : public engine::Component {
    ENGINE_REFLECT(ShelfForParents);

public:
    enum class IconType { Banner = 0, Icon = 1 };
    static constexpr engine::Vector2 kSmallTile{507, 210};

    // The large tile, already in the page; made in code when not given.
    engine::Ref<ShelfItem> bigBanner;
    // Where the small tiles go; made in code when not given.
    engine::Transform allGames;
    engine::Object loadingLayer;
    engine::Ref<engine::Button> closeButton;
    int counter = 0;
    std::vector<ShelfData::Item> shelfItems;
    std::vector<engine::Ref<ShelfItem>> tiles;  // the small ones, in list order

    void Start() override;
    void OnCloseButtonPresses();

private:
    void Fill();
};

}  // namespace services
