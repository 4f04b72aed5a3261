#pragma once
#include <vector>

#include "engine/scene/DataAsset.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace world {

// The character templates of a room's shelf, in shelf order.
class ShelfContentCharacters : public engine::DataAsset {
    ENGINE_REFLECT(ShelfContentCharacters);

public:
    const std::vector<engine::TemplateRef>& GetCharacters() const { return _characters; }

    std::vector<engine::TemplateRef> _characters;
};

}  // namespace world
