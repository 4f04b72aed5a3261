#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace kitchen {

// The name a soup ingredient item is compared with the recipe by.
class Ingredient : public engine::Component {
    ENGINE_REFLECT(Ingredient);

public:
    std::string _name;
    const std::string& Name() const { return _name; }
};

}  // namespace kitchen
