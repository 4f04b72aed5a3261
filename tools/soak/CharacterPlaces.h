#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace objects {
class Character;
class Item;
}  // namespace objects
namespace world {
class Level;
}

namespace soak {

// Where a character is. Dragged and Falling are passing states; Nowhere and Several are faults.
enum class CharacterPlaceKind { Floor, Seat, Cell, Skateboard, Vehicle, Shelf, Dragged, Falling, Nowhere, Several };

struct CharacterPlace {
    CharacterPlaceKind kind = CharacterPlaceKind::Nowhere;
    std::string holder;  // the seat, cell, board or vehicle; or what the fault saw
    bool operator==(const CharacterPlace&) const = default;
    bool Passing() const { return kind == CharacterPlaceKind::Dragged || kind == CharacterPlaceKind::Falling; }
    std::string Text() const;
};

// Characters by "save id name", so two visits of a room name the same character alike.
using CharacterPlaceMap = std::map<std::string, CharacterPlace>;

std::string CharacterKeyOf(const objects::Character& character);
// Read from the character's own state and from every holder of the room that may claim it.
CharacterPlace CharacterPlaceOf(const objects::Character& character, const world::Level& level);
CharacterPlaceMap CharacterPlaces(const world::Level& level);
// What a re-entry puts back: a board keeps no rider across visits, so its rider comes back on
// the floor.
CharacterPlaceMap CharacterPlacesKept(const CharacterPlaceMap& places);

// The character wearing or holding an item, read from the characters' side; null when none.
engine::Ref<objects::Character> HolderOf(const engine::Ref<objects::Item>& item, const world::Level& level);

// True when no character of the room is carried, falls or is moved by a tween.
bool CharactersQuiet(const world::Level& level);
// Every broken rule of the resting room's characters, a line each: one place per character, at
// most one occupant per seat, cell, board and vehicle, distinct draw orders, every item held,
// worn or eaten accounted for on both sides, and records that agree with the places.
std::vector<std::string> CheckQuietCharacters(const world::Level& level);

}  // namespace soak
