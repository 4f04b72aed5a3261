#pragma once
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace world {

// The item, clothes and vehicle templates of a room's shelf, in shelf order.
class ShelfContentItems : public engine::DataAsset {
    ENGINE_REFLECT(ShelfContentItems);

public:
    const std::vector<engine::TemplateRef>& GetItems() const { return _items; }

    std::vector<engine::TemplateRef> _items;
};

}  // namespace world
