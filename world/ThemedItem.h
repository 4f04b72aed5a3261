#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {
class Item;
}

namespace world {

// A placeholder that loads a themed item in the themed mode. The themed content comes with its
// own work; until then a placeholder loads nothing.
class ThemedItem : public engine::Component {
    ENGINE_REFLECT(ThemedItem);

public:
    std::vector<engine::Ref<objects::Item>> LoadItem() { return {}; }
};

}  // namespace world
