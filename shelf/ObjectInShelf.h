#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace shelf {

// What a draggable carries while it belongs to a shelf tab: the scale it gets when it comes out.
class ObjectInShelf : public engine::Component {
    ENGINE_REFLECT(ObjectInShelf);

public:
    engine::Vector2 DefaultItemSize{1, 1};
};

}  // namespace shelf
