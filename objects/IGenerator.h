#pragma once
#include "engine/core/Component.h"
#include "objects/ItemGenerateParams.h"

namespace objects {

class Item;

// An item-producing prop: re-creates a saved generated item.
class IGenerator {
public:
    virtual ~IGenerator() = default;
    virtual engine::Ref<Item> ForcedGenerate(const ItemGenerateParams& params) = 0;
};

}  // namespace objects
