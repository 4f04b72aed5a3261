#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace objects {
class Character;
class Item;
}  // namespace objects
namespace world {
class Level;
}

namespace soak {

// The characters out in the room, where a finger may take them.
std::vector<engine::Ref<objects::Character>> CharactersOut(const world::Level& level);
// Where a finger takes a character: the centre of its box.
engine::Vector3 GrabPoint(const objects::Character& character);
// Where a carried character's feet may be let go to stay: on each seat, in each seating cell,
// on each board and on each vehicle's seat of the room.
std::vector<engine::Vector3> CharacterRests(const world::Level& level);
// The items of the room out and at hand that a character takes: to hold, to wear or to eat.
std::vector<engine::Ref<objects::Item>> Gifts(const world::Level& level);

}  // namespace soak
