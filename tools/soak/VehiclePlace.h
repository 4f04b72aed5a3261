#pragma once
#include <optional>
#include <string>
#include <vector>

#include "tools/soak/ItemPlaces.h"

namespace soak {

// A shelf vehicle is in exactly one place: in the tray (its entry in a slot, the placed vehicle
// hidden), dragged (the entry shown, the placed vehicle hidden) or placed (the entry hidden, the
// placed vehicle shown). None for an item that is no shelf vehicle, or whose own state tells.
std::optional<ItemPlace> VehiclePlaceOf(const objects::Item& item);
// What a resting vehicle breaks: a placed one whose record does not put its entry where it stands,
// an entry loose in the room beside its hidden vehicle.
std::vector<std::string> VehicleFaults(const objects::Item& item, const ItemPlace& place);

}  // namespace soak
