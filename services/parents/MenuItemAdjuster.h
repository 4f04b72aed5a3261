#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"
#include "toolkit/ui/StateButton.h"

namespace engine {
class Label;
class UiImage;
}  // namespace engine

namespace services {

// One entry of the parents' area menu: an icon button, a large and a small name and the
// highlight bar of the page shown.
class MenuItemAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(MenuItemAdjuster);

public:
    static constexpr float s_menuCornersRadius = 19;
    static constexpr float kTabletPointerWidth = 140;
    static constexpr float kPointerWidth = 600;
    static constexpr float kTabletButtonY = 16;

    engine::Ref<toolkit::StateButton> _button;
    engine::Ref<engine::Label> _itemName;
    engine::Ref<engine::Label> _smallName;
    engine::Ref<engine::UiImage> _pointer;
    engine::Object Page;

    using Callback = std::function<void(engine::Ref<MenuItemAdjuster>)>;
    void Init(engine::Object page, std::shared_ptr<engine::Sprite> icon, Callback onClick, const std::string& name);
    void Activate();
    void ResetItem();
    void UpdateLayout() override;
    void UpdateLayoutManually();
    void SetNameState(bool state);

    void OnDestroy() override;

private:
    engine::EventToken _clickToken = 0;
};

}  // namespace services
