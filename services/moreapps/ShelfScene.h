#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Button.h"
#include "services/moreapps/ShelfData.h"
#include "services/moreapps/ShelfItem.h"

namespace services {

// The more-apps scene: the top app as one large tile, every other app to get as a small tile,
// and a close key (or the back key) back to the scene before.
class ShelfScene : public engine::Component {
    ENGINE_REFLECT(ShelfScene);

public:
    engine::Ref<engine::Button> closeBtn;
    std::vector<ShelfData::Item> shelfItems;
    std::vector<engine::Ref<ShelfItem>> tiles;  // the large one first, when shown

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloseButtonPresses();

private:
    void Fill();
    engine::Ref<ShelfItem> MakeTile(engine::Transform parent, ShelfItem::ItemType type, engine::Vector2 size);

    engine::Transform _grid;
    engine::Transform _top;
    bool _closing = false;
};

}  // namespace services
