#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {
class Item;
}

namespace kitchen {

// A sparkle over an item that keeps its particles one order in front of the item.
class ShineEffect : public engine::Component {
    ENGINE_REFLECT(ShineEffect);

public:
    void ChangeLayer(int layer);
    void Start() override;

private:
    engine::Ref<objects::Item> _item;
};

}  // namespace kitchen
