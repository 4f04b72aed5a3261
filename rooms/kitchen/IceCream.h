#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace objects {
class Item;
}

namespace kitchen {

// One flavour of the machine: the head picture and the item id the ice cream gets.
struct IceCreamItem {
    ENGINE_REFLECT(IceCreamItem);
    std::string id;
    engine::AssetRef<engine::Sprite> sprite;
    engine::Vector2 position;
    std::string eventID;
    engine::AssetRef<engine::Sprite> spriteIcon;
    engine::Color particleColor{1, 1, 1, 1};
};

// The ice cream the machine makes: a cone with a flavoured head that draws around the item.
class IceCream : public engine::Component {
    ENGINE_REFLECT(IceCream);

public:
    engine::Ref<objects::Item> _item;
    std::string _name;
    engine::Ref<engine::SpriteRenderer> _headSprite;
    engine::Ref<engine::SpriteRenderer> _bgSprite;

    const std::string& Name() const { return _name; }
    void Inicialize(std::shared_ptr<engine::Sprite> sprite, float x, float y, std::shared_ptr<engine::Sprite> icon);

    void Start() override;

private:
    void OnLayer(int order);
};

}  // namespace kitchen
