#include "tools/soak/ItemPlaces.h"
#include "tools/soak/VehiclePlace.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "engine/core/Input.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "objects/Character.h"
#include "objects/CharacterHat.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "objects/ItemSave.h"
#include "tools/soak/CharacterPlaces.h"
#include "world/Cell.h"
#include "world/DragHandler.h"
#include "world/EventObject.h"
#include "world/Level.h"
#include "world/SolidFloorsController.h"

namespace soak {

namespace {

const char* KindName(PlaceKind kind) {
    switch (kind) {
        case PlaceKind::Floor: return "floor";
        case PlaceKind::Cell: return "cell";
        case PlaceKind::Stack: return "stack";
        case PlaceKind::Shelf: return "shelf";
        case PlaceKind::Hand: return "hand";
        case PlaceKind::Machine: return "machine";
        case PlaceKind::Placed: return "placed";
        case PlaceKind::Worn: return "worn";
        case PlaceKind::Dragged: return "dragged";
        case PlaceKind::Flying: return "flying";
        case PlaceKind::Respawning: return "respawning";
        case PlaceKind::Nowhere: return "nowhere";
        case PlaceKind::Several: return "several places";
    }
    return "?";
}

std::string NameOf(engine::Object o) { return o ? o.Name() : std::string("(gone)"); }

// The item this one stands on: the owner of the connector it is stacked onto.
engine::Ref<objects::Item> ItemBelow(const objects::Item& item) {
    auto lower = item.GetItemConnectorParent();
    return lower ? lower->MainItem() : engine::Ref<objects::Item>{};
}

std::string StackHolder(const objects::Item& item) {
    if (!item.GetItemConnectorParent()) return {};
    auto below = ItemBelow(item);
    return below ? KeyOf(*below) : std::string("(a connector without an owner)");
}

bool IsFlying(const objects::Item& item) {
    if (item.GetTypeObjectStatus() == objects::TypeObjectStatus::Dinamic) return true;
    auto body = item.GetComponent<engine::Body>();
    return body && body->Type() == engine::BodyType::Dynamic;
}

bool InHand(const objects::Item& item) { return item.InCharacter() && item.GetCharacter(); }

// In a hand, on a head or worn, as the character holding it tells; nothing when none does.
std::optional<ItemPlace> WithCharacter(const engine::Ref<objects::Item>& item, const world::Level& level) {
    auto holder = HolderOf(item, level);
    if (!holder) return std::nullopt;
    bool worn = holder->CurentClothes() == item || (holder->Hat() && holder->Hat()->CurrentItem() == item);
    return ItemPlace{worn ? PlaceKind::Worn : PlaceKind::Hand, NameOf(holder->object())};
}

uint64_t Packed(engine::ComponentId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }

std::vector<std::string> StackFaults(const objects::Item& item) {
    std::vector<std::string> faults;
    auto lower = item.GetItemConnectorParent();
    if (item.AtAnotherItem() && !lower) faults.push_back("says it stands on an item but names no connector");
    if (lower) {
        if (lower->AttachedItem().Id() != item.Id()) faults.push_back("names a connector below that does not hold it");
        if (!item.AtAnotherItem()) faults.push_back("stands on a connector but does not say so");
        if (!(item.transform().Parent() == lower->transform())) faults.push_back("stands on a connector but is not under it");
        if (auto own = item.GetItemConnector(); own && !(own->DownItem() == lower))
            faults.push_back("its connector does not name the connector below");
        if (!lower->MainItem()) faults.push_back("stands on a connector without an owner");
    }
    if (auto own = item.GetItemConnector()) {
        if (own->MainItem().Id() != item.Id()) faults.push_back("its connector names another owner");
        if (auto above = own->AttachedItem(); above && !(above->GetItemConnectorParent() == own))
            faults.push_back("its connector holds " + above->object().Name() + ", which does not stand on it");
        if (auto up = own->UpItem(); up && !(up->DownItem() == own)) faults.push_back("its connector's link up is one-way");
    }
    // Down to the bottom of the stack: at most six items, no loop.
    int height = 1;
    std::set<uint64_t> chain{Packed(item.Id())};
    for (auto below = ItemBelow(item); below; below = ItemBelow(*below)) {
        if (!chain.insert(Packed(below.Id())).second) {
            faults.push_back("its stack closes on itself");
            break;
        }
        ++height;
    }
    if (height > objects::ItemConnector::kMaxStackHeight)
        faults.push_back("stands in a stack " + std::to_string(height) + " high");
    return faults;
}

}  // namespace

std::string ItemPlace::Text() const { return holder.empty() ? KindName(kind) : std::string(KindName(kind)) + " " + holder; }

std::string KeyOf(const objects::Item& item) { return std::to_string(item.IdForSave) + " " + item.object().Name(); }

// The room's own cells and those of its machines, which hold items without the room listing them.
std::vector<engine::Ref<world::Cell>> RoomCells(const world::Level& level) {
    std::vector<engine::Ref<world::Cell>> cells = level.Cells();
    std::set<uint64_t> listed;
    for (const auto& cell : cells)
        if (cell) listed.insert(Packed(cell.Id()));
    for (const auto& cell : engine::Object::FindAll<world::Cell>(true))
        if (cell && listed.insert(Packed(cell.Id())).second) cells.push_back(cell);
    return cells;
}

ItemPlace PlaceOf(const objects::Item& item, const world::Level& level) { return PlaceOf(item, level, RoomCells(level)); }

ItemPlace PlaceOf(const objects::Item& item, const world::Level& level, const std::vector<engine::Ref<world::Cell>>& cells) {
    if (auto vehicle = VehiclePlaceOf(item)) return *vehicle;
    auto with = WithCharacter(item.GetComponent<objects::Item>(), level);
    if (!item.object().ActiveInHierarchy()) {
        // Worn clothes hide under their character, and whatever a character in the shelf holds
        // waits there with it.
        if (with) return *with;
        // A shelf entry never taken out, and an item whose record put it back in the shelf,
        // wait there inactive.
        bool recordedInShelf = item.IsSaveInitialized() &&
                               objects::ItemSave::GetItemData(item.IdForSave).TypeState == objects::TypeSaveState::InShelf;
        // Behind a closed door, in the cell that holds it.
        if (!item.IsInShelf())
            for (const auto& cell : cells)
                if (cell && cell->GetItem().Id() == item.Id() && item.GetCell() == cell) return {PlaceKind::Cell, NameOf(cell->object())};
        if (item.IsInShelf() || item.IsShelfItem || recordedInShelf) return {PlaceKind::Shelf, ""};
        // Clothes a character wears are put away inside it; the start clothes are known only
        // to their wearer.
        if (InHand(item)) return {PlaceKind::Hand, NameOf(item.GetCharacter()->object())};
        for (const auto& character : level.Characters())
            if (character && character->CurentClothes().Id() == item.Id()) return {PlaceKind::Hand, NameOf(character->object())};
        return {PlaceKind::Nowhere, "inactive outside the shelf"};
    }
    if (item.IsDown() || item.GetTypeObjectStatus() == objects::TypeObjectStatus::Drag) return {PlaceKind::Dragged, ""};
    if (IsFlying(item)) return {PlaceKind::Flying, ""};
    // Eaten: gone until it comes back somewhere in the room.
    if (item.IsRespawning()) return {PlaceKind::Respawning, ""};
    std::vector<ItemPlace> claims;
    for (const auto& cell : cells) {
        if (!cell) continue;
        // A machine holds an item in its passing cell, or inside it while it works on it.
        bool held = cell->GetItem().Id() == item.Id();
        if (cell->IgnoresItemSave() && (held || (item.GetCell() == cell && item.transform().IsChildOf(cell->transform()))))
            claims.push_back({PlaceKind::Machine, NameOf(cell->object())});
        else if (held)
            claims.push_back({PlaceKind::Cell, NameOf(cell->object())});
    }
    if (item.IsInShelf()) claims.push_back({PlaceKind::Shelf, ""});
    if (std::string below = StackHolder(item); !below.empty()) claims.push_back({PlaceKind::Stack, below});
    if (with) claims.push_back(*with);
    if (claims.empty()) return {PlaceKind::Floor, ""};
    if (claims.size() == 1) return claims[0];
    std::string all;
    for (const auto& c : claims) all += (all.empty() ? "" : ", ") + c.Text();
    return {PlaceKind::Several, all};
}

// The room's items and those its machines make and keep themselves (cups, dishes), which the
// room does not list and which keep no record.
std::vector<engine::Ref<objects::Item>> RoomItems(const world::Level& level) {
    std::vector<engine::Ref<objects::Item>> items = level.Items();
    std::set<uint64_t> listed;
    for (const auto& item : items)
        if (item) listed.insert(Packed(item.Id()));
    for (const auto& item : engine::Object::FindAll<objects::Item>())
        if (item && listed.insert(Packed(item.Id())).second) items.push_back(item);
    return items;
}

PlaceMap Places(const world::Level& level) {
    PlaceMap places;
    const auto cells = RoomCells(level);
    for (const auto& item : level.Items())
        if (item) places[KeyOf(*item)] = PlaceOf(*item, level, cells);
    return places;
}

bool IsQuiet(const world::Level& level) {
    if (!engine::Input::Touches().empty() || world::DragHandler::IsHold()) return false;
    const auto cells = RoomCells(level);
    for (const auto& item : RoomItems(level)) {
        if (!item) continue;
        auto place = PlaceOf(*item, level, cells);
        if (place.Passing()) return false;
        if (engine::Tweens::IsTweening(item->object())) return false;
    }
    for (const auto& cell : cells)
        if (cell && engine::Tweens::IsTweening(cell->object())) return false;
    // A machine carrying an item through its insides tweens the item on the machine's account.
    for (const auto& prop : engine::Object::FindAll<world::EventObject>())
        if (prop && engine::Tweens::IsTweening(prop->object())) return false;
    return CharactersQuiet(level);
}

std::vector<std::string> CheckQuietRoom(const world::Level& level) {
    std::vector<std::string> faults;
    std::set<uint64_t> seen;
    const auto cells = RoomCells(level);
    for (const auto& item : RoomItems(level)) {
        if (!item) continue;  // props may destroy items they used up
        const std::string key = KeyOf(*item);
        if (!seen.insert(Packed(item.Id())).second) faults.push_back(key + ": listed twice by the room");
        ItemPlace place = PlaceOf(*item, level, cells);
        if (place.kind == PlaceKind::Nowhere || place.kind == PlaceKind::Several) faults.push_back(key + ": " + place.Text());
        if (place.Passing()) faults.push_back(key + ": still " + place.Text() + " at rest");
        if (item->IsDown()) faults.push_back(key + ": still held by a finger");
        for (const auto& fault : VehicleFaults(*item, place)) faults.push_back(key + ": " + fault);
        if (auto body = item->GetComponent<engine::Body>(); body && body->Type() != engine::BodyType::Static && !InHand(*item))
            faults.push_back(key + ": its body is not static at rest");

        // A loose item reaches in between the room's side walls, where a finger can take it.
        if (auto collider = item->GetComponent<engine::Collider>(); collider && place.kind == PlaceKind::Floor) {
            engine::Bounds b = collider->GetBounds();
            float room = level.transform().Position().x;
            if (b.Max().x - room < -level.Length() || b.Min().x - room > level.Length())
                faults.push_back(key + ": pushed into the room's side wall, at x " + std::to_string(b.center.x - room));
        }
        // A loose item must not hang under a cell that let it go: it would move with the prop.
        if (place.kind == PlaceKind::Floor)
            for (const auto& cell : cells)
                if (cell && item->transform().Parent() == cell->transform())
                    faults.push_back(key + ": on the floor but still under cell " + NameOf(cell->object()));

        // Links run both ways: an item names only the cell that holds it, and that cell only.
        if (auto cell = item->GetCell(); cell && place.kind != PlaceKind::Cell && place.kind != PlaceKind::Machine)
            faults.push_back(key + ": " + place.Text() + " but names cell " + NameOf(cell->object()));
        if (place.kind == PlaceKind::Cell) {
            auto cell = item->GetCell();
            if (!cell || NameOf(cell->object()) != place.holder)
                faults.push_back(key + ": held by " + place.holder + " but names " + (cell ? NameOf(cell->object()) : "no cell"));
        }

        // Stack links run both ways too: the connector below holds this item and this item names
        // that connector; the chain is at most six high and never closes on itself.
        for (const auto& fault : StackFaults(*item)) faults.push_back(key + ": " + fault);

        // The record must put the item back where it is.
        if (!item->IsSaveInitialized()) continue;
        const objects::ItemData record = objects::ItemSave::GetItemData(item->IdForSave);
        switch (place.kind) {
            case PlaceKind::Cell: {
                auto cell = item->GetCell();
                if (record.TypeState != objects::TypeSaveState::Cell || !cell || record.CellId != cell->IdForSave)
                    faults.push_back(key + ": in " + place.holder + " but its record does not say so");
                break;
            }
            case PlaceKind::Shelf:
                if (record.TypeState != objects::TypeSaveState::InShelf && record.TypeState != objects::TypeSaveState::None)
                    faults.push_back(key + ": in the shelf but its record does not say so");
                break;
            case PlaceKind::Stack: {
                auto below = ItemBelow(*item);
                if (record.TypeState != objects::TypeSaveState::Connecting || !below || record.ConnetId != below->IdForSave)
                    faults.push_back(key + ": on " + place.holder + " but its record does not say so");
                break;
            }
            case PlaceKind::Floor: {
                if (record.TypeState == objects::TypeSaveState::None) break;  // never moved: the scene has its place
                engine::Vector3 p = item->transform().LocalPosition();
                bool same = std::abs(p.x - record.LocalPosition.x) < 1e-3f && std::abs(p.y - record.LocalPosition.y) < 1e-3f;
                if (record.TypeState != objects::TypeSaveState::Floor || !same)
                    faults.push_back(key + ": on the floor but its record does not put it there (record " +
                                     std::to_string(static_cast<int>(record.TypeState)) + " at " + std::to_string(record.LocalPosition.x) +
                                     "," + std::to_string(record.LocalPosition.y) + "; item at " + std::to_string(p.x) + "," +
                                     std::to_string(p.y) + " under " + NameOf(item->transform().Parent().object()) + ")");
                break;
            }
            default: break;
        }
    }

    // Every cell's occupant must name that cell back, and no item sits in two cells.
    std::map<uint64_t, std::string> occupied;
    for (const auto& cell : cells) {
        if (!cell) continue;
        auto item = cell->GetItem();
        if (!cell->GetItem().Id().IsNone() && !item) {
            faults.push_back("cell " + NameOf(cell->object()) + ": holds an item that is gone");
            continue;
        }
        if (!item) continue;
        if (!(item->GetCell() == cell)) faults.push_back("cell " + NameOf(cell->object()) + ": holds " + KeyOf(*item) + ", which names another cell");
        auto [at, fresh] = occupied.emplace(Packed(item.Id()), NameOf(cell->object()));
        if (!fresh) faults.push_back(KeyOf(*item) + ": held by both " + at->second + " and " + NameOf(cell->object()));
    }

    // A prop must not count a cell as filled that holds nothing.
    for (const auto& prop : engine::Object::FindAll<world::EventObject>()) {
        if (!prop) continue;
        for (int i = 0; i < prop->GetCellsLength(); ++i) {
            auto cell = prop->GetCell(i);
            if (cell && prop->GetCellStatus(cell) != world::TypeCellStatus::Empty && !cell->GetItem() && !cell->GetCharacter())
                faults.push_back("cell " + NameOf(cell->object()) + ": reported filled but holds nothing");
        }
    }

    if (level.GetActiveItemsCount() != 0) {
        std::string names;
        for (int i = 0; i < level.GetActiveItemsCount(); ++i) {
            auto moving = level.GetActiveItem(i);
            names += (names.empty() ? "" : ", ") + (moving ? moving->object().Name() : std::string("(gone)"));
        }
        faults.push_back("the room still counts " + std::to_string(level.GetActiveItemsCount()) + " objects in motion: " + names);
    }

    if (auto floors = world::SolidFloorsController::Instance()) {
        std::set<uint64_t> pooled;
        for (const auto& floor : floors->Pooled()) {
            if (!floor) continue;
            if (!pooled.insert(Packed(floor.Id())).second) faults.push_back("a temporary floor is in the pool twice");
            if (floor->object().ActiveSelf()) faults.push_back("a pooled temporary floor is active");
        }
    }
    return faults;
}

std::vector<std::string> Differences(const PlaceMap& expected, const PlaceMap& actual) {
    std::vector<std::string> lines;
    for (const auto& [key, place] : expected) {
        auto found = actual.find(key);
        if (found == actual.end()) lines.push_back(key + ": was " + place.Text() + ", now missing");
        // Left in a machine, an item comes back where its last record put it; the rest checks that.
        else if (place.kind == PlaceKind::Machine) continue;
        else if (!(found->second == place)) lines.push_back(key + ": was " + place.Text() + ", now " + found->second.Text());
    }
    for (const auto& [key, place] : actual)
        if (!expected.count(key)) lines.push_back(key + ": new, " + place.Text());
    return lines;
}

}  // namespace soak
