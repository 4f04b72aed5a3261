#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "objects/Item.h"

namespace world {
class Cell;
}

namespace objects {

// An item that comes back into its home cell (an eaten cake onto its plate) rather than
// somewhere in the room; a respawn never destroys it. When the home cell is taken or does not
// take the item, it comes back as any item does.
class ItemRespawnInCell : public Item {
    ENGINE_REFLECT(ItemRespawnInCell);

public:
    static constexpr float kHiddenTime = 3.0f;

    // Where and when are the item's own: both values are ignored.
    void Respawn(float deltaPos, float delay) override;

private:
    bool CanGoHome();
    engine::Task<> RespawnAsync();

    engine::Ref<world::Cell> _homeCell;
};

}  // namespace objects
