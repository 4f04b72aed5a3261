#pragma once
#include "engine/core/Component.h"
#include "world/ITrash.h"

namespace objects {
class Item;
}

namespace objects::props {

// What a bin does with an object it swallowed: a shelf object goes back to the shelf, any other
// object comes back somewhere in the room.
class Bin {
public:
    static constexpr float kRespawnDelay = 3.0f;
    static void Utilize(engine::Ref<Item> item);
    // A cell of a bin prop: its parent carries the bin marker.
    static bool IsBinCell(engine::Object cell);
};

}  // namespace objects::props
