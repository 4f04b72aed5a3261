#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "objects/ItemGenerateParams.h"

namespace world {
class Level;
}

namespace objects {

class Item;

// A prop's generator slot.
class ItemGenerator : public engine::Component {
    ENGINE_REFLECT(ItemGenerator);

public:
    void Initialize(engine::Ref<world::Level> level, int id);
    int GetId() const { return _id; }
    // Forwards to the prop's generator on the same object; none when it has none.
    engine::Ref<Item> ForcedGenerate(const ItemGenerateParams& params);
    void AddGeneratedItem(engine::Ref<Item> item, const ItemGenerateParams& params);
    void RemoweGeneratedItem(engine::Ref<Item>) {}

private:
    engine::Ref<world::Level> _level;
    int _id = 0;
};

}  // namespace objects
