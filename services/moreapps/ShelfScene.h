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
    // How the scene lays its tiles out: a phone held sideways, a tablet or any wide screen, a
    // phone held upright.
    enum class Layout { PhoneLandscape, Wide, PhonePortrait };
    static constexpr engine::Vector2 kTallTile{700, 760};
    static constexpr engine::Vector2 kWideBanner{1038, 380};
    static constexpr engine::Vector2 kRowTile{507, 210};
    static constexpr engine::Vector2 kWideTile{920, 338};

    engine::Ref<engine::Button> closeBtn;
    std::vector<ShelfData::Item> shelfItems;
    std::vector<engine::Ref<ShelfItem>> tiles;  // the large one first, when shown

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCloseButtonPresses();
    Layout GetLayout() const { return _layout; }

private:
    Layout ChooseLayout() const;
    void LayOut(engine::Transform host);
    void Fill();

    engine::Transform _grid;
    engine::Transform _top;
    bool _closing = false;
    Layout _layout = Layout::PhoneLandscape;
};

}  // namespace services
