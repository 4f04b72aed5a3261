/*
 * Places a shelf vehicle by three facts: whether its entry is active, whether its created vehicle
 * is active, and the entry's shelf flag. VehiclePlaceOf turns them into one place, or into none
 * when the item has no created vehicle. VehicleFaults takes a place the caller already has and
 * compares a placed vehicle with its saved record.
 */
#include "tools/soak/VehiclePlace.h"

#include <cmath>

#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "shelf/ShelfItemTransport.h"
#include "shelf/TransportInShelf.h"

namespace soak {

namespace {

bool Shown(const objects::Item& item) {
    auto entry = item.GetComponent<shelf::TransportInShelf>();
    auto vehicle = entry ? entry->CreatedTransport() : engine::Ref<shelf::ShelfItemTransport>{};
    return vehicle && vehicle->object().ActiveInHierarchy();
}

}  // namespace

std::optional<ItemPlace> VehiclePlaceOf(const objects::Item& item) {
    auto entry = item.GetComponent<shelf::TransportInShelf>();
    if (!entry || !entry->CreatedTransport()) return std::nullopt;
    const bool shown = Shown(item);
    // Activity is tested before the shelf flag, so an active entry is never reported as Shelf.
    if (item.object().ActiveInHierarchy()) {
        if (shown) return ItemPlace{PlaceKind::Several, "its entry in the room, its placed vehicle too"};
        return std::nullopt;
    }
    if (item.IsInShelf()) {
        if (shown) return ItemPlace{PlaceKind::Several, "shelf, placed"};
        return ItemPlace{PlaceKind::Shelf, ""};
    }
    if (shown) return ItemPlace{PlaceKind::Placed, ""};
    return ItemPlace{PlaceKind::Nowhere, "a vehicle hidden with its entry, out of the shelf"};
}

std::vector<std::string> VehicleFaults(const objects::Item& item, const ItemPlace& place) {
    std::vector<std::string> faults;
    auto entry = item.GetComponent<shelf::TransportInShelf>();
    if (!entry || !entry->CreatedTransport()) return faults;
    if (place.kind == PlaceKind::Floor) faults.push_back("a vehicle's entry left loose in the room beside its hidden vehicle");
    // A Floor fault added above is returned here, since the record is compared only for Placed.
    if (place.kind != PlaceKind::Placed || !item.IsSaveInitialized()) return faults;
    const objects::ItemData record = objects::ItemSave::GetItemData(item.IdForSave);
    engine::Vector3 p = item.transform().LocalPosition();
    // Both x and y must agree within 0.001: a record at 1.2500 matches an entry at 1.2504 but not
    // one at 1.2520.
    bool same = std::abs(p.x - record.LocalPosition.x) < 1e-3f && std::abs(p.y - record.LocalPosition.y) < 1e-3f;
    if (record.TypeState != objects::TypeSaveState::Floor || !same) faults.push_back("placed, but its record does not put it there");
    return faults;
}

}  // namespace soak
