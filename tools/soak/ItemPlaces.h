#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace objects {
class Item;
}
namespace world {
class Cell;
class Level;
}  // namespace world

namespace soak {

// Where an item is. Dragged, Flying and Respawning (eaten or waiting to reappear) are passing
// states; Nowhere and Several are faults. Worn is on a character's head or body. Machine: in a
// machine's passing cell (a funnel, a sink, a pot), which writes no record. Placed: a shelf
// vehicle standing in the room as its placed vehicle.
enum class PlaceKind { Floor, Cell, Stack, Shelf, Hand, Worn, Machine, Placed, Dragged, Flying, Respawning, Nowhere, Several };

struct ItemPlace {
    PlaceKind kind = PlaceKind::Nowhere;
    std::string holder;  // the cell, the item below, the character; or what the fault saw
    bool operator==(const ItemPlace&) const = default;
    bool Passing() const { return kind == PlaceKind::Dragged || kind == PlaceKind::Flying || kind == PlaceKind::Respawning; }
    std::string Text() const;
};

// Items by "save id name", so two visits of a room name the same item alike.
using PlaceMap = std::map<std::string, ItemPlace>;

std::string KeyOf(const objects::Item& item);
// Read from the item's own state and from every holder of the room that may claim it.
ItemPlace PlaceOf(const objects::Item& item, const world::Level& level);
ItemPlace PlaceOf(const objects::Item& item, const world::Level& level, const std::vector<engine::Ref<world::Cell>>& cells);
// The room's items and the items its machines keep themselves.
std::vector<engine::Ref<objects::Item>> RoomItems(const world::Level& level);
// The room's cells and every cell of its props.
std::vector<engine::Ref<world::Cell>> RoomCells(const world::Level& level);
PlaceMap Places(const world::Level& level);

// True when no finger is down and no item or character of the room is held, flying or moving
// by a tween.
bool IsQuiet(const world::Level& level);
// Every broken rule of a resting room, a line each: one place per item, symmetric links, no
// item held or dynamic, no floor twice in the temporary-floor pool, records that agree with
// the places, cell reports that agree with the occupants.
std::vector<std::string> CheckQuietRoom(const world::Level& level);

// The lines where two place maps differ.
std::vector<std::string> Differences(const PlaceMap& expected, const PlaceMap& actual);

}  // namespace soak
