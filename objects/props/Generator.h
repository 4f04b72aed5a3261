#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "objects/ItemGenerateParams.h"

namespace objects {
class Item;
}

namespace objects::props {

// Hands a prop's new item to the generator slot on the prop or its nearest parent, with the
// parameters from which the prop's ForcedGenerate makes it again. Returns whether a slot took it.
bool HandToGenerator(engine::Object prop, engine::Ref<Item> item, const ItemGenerateParams& generateParams);

}  // namespace objects::props
