#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "world/DraggableObjects.h"

namespace world {

// Reports its item to the shared held-items list while a finger holds it.
class ItemWatcher : public engine::Component {
    ENGINE_REFLECT(ItemWatcher);

public:
    std::shared_ptr<DraggableObjects> _draggableObjects;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<objects::Item> _item;
};

}  // namespace world
