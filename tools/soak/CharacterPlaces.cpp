/*
 * Works out the place a character occupies in a room and checks that a resting room's links, draw
 * orders and saved records agree with it. CharacterPlaceOf is the core: it reads the character's
 * own state, then asks cells, vehicles, boards and seats whether they claim it. The place map, the
 * quiet test and the check all build on that answer. Nothing is cached between calls, so each
 * answer reflects the live scene. CheckQuietCharacters counts a dragged or falling character as a
 * fault, so call it once CharactersQuiet has returned true.
 */
#include "tools/soak/CharacterPlaces.h"

#include <cmath>
#include <set>

#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "objects/Character.h"
#include "objects/CharacterArms.h"
#include "objects/CharacterHat.h"
#include "objects/CharacterSave.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "objects/Skateboard.h"
#include "objects/Transport.h"
#include "world/Cell.h"
#include "world/FloorCollider.h"
#include "world/Level.h"

namespace soak {

namespace {

using Kind = CharacterPlaceKind;
using objects::TypeSaveStateCharacter;

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Floor: return "floor";
        case Kind::Seat: return "seat";
        case Kind::Cell: return "cell";
        case Kind::Skateboard: return "skateboard";
        case Kind::Vehicle: return "vehicle";
        case Kind::Shelf: return "shelf";
        case Kind::Dragged: return "dragged";
        case Kind::Falling: return "falling";
        case Kind::Nowhere: return "nowhere";
        case Kind::Several: return "several places";
    }
    return "?";
}

std::string NameOf(engine::Object o) { return o ? o.Name() : std::string("(gone)"); }

// Compares by component id because one side is a plain reference. An empty ref matches no
// character, so callers can pass a holder's occupant without testing it first.
template <typename T>
bool Same(const objects::Character& a, const engine::Ref<T>& b) {
    return b && b.Id() == a.Id();
}

// The vehicle whose seat is this cell.
engine::Ref<objects::Transport> VehicleOf(const engine::Ref<world::Cell>& cell) {
    // Just the vehicle's first cell is taken as its seat. A character in another cell of a vehicle
    // is therefore placed as Cell, not Vehicle.
    for (const auto& vehicle : engine::Object::FindAll<objects::Transport>())
        if (vehicle && vehicle->GetCellsLength() > 0 && vehicle->GetCell(0) == cell) return vehicle;
    return {};
}

// The seats of the room: its sitting floor colliders.
std::vector<engine::Ref<world::FloorCollider>> Seats() {
    std::vector<engine::Ref<world::FloorCollider>> seats;
    for (const auto& seat : engine::Object::FindAll<world::FloorCollider>())
        if (seat && seat->IsSitting()) seats.push_back(seat);
    return seats;
}

// A save id of 0 is never looked up; such a character counts as not recorded in the shelf.
bool RecordedInShelf(const objects::Character& character) {
    return character.IdForSave != 0 &&
           objects::CharacterSave::GetCharacterData(character.IdForSave).TypeState == TypeSaveStateCharacter::InShelf;
}

// Same format as KeyOf in ItemPlaces.cpp, so fault lines from both checks name an item alike.
std::string ItemKey(const objects::Item& item) { return std::to_string(item.IdForSave) + " " + item.object().Name(); }

}  // namespace

// Gives "seat Sofa" for a place with a holder and plain "floor" for one without.
// CheckQuietCharacters also uses this text as the key under which it looks for a second occupant,
// so changing the format changes that grouping.
std::string CharacterPlace::Text() const { return holder.empty() ? KindName(kind) : std::string(KindName(kind)) + " " + holder; }

std::string CharacterKeyOf(const objects::Character& character) {
    return std::to_string(character.IdForSave) + " " + character.object().Name();
}

CharacterPlace CharacterPlaceOf(const objects::Character& character, const world::Level& level) {
    // Inactive characters are settled here, before any holder is asked, so a cell that still names
    // one cannot turn it into Several. Either the character's own shelf flag or its saved record
    // is enough to place it in the shelf.
    if (!character.object().ActiveInHierarchy()) {
        if (character.IsInShelf() || RecordedInShelf(character)) return {Kind::Shelf, ""};
        return {Kind::Nowhere, "inactive outside the shelf"};
    }
    // Only the body's drag state says a finger holds it: the drag flag stays set after a return
    // to the shelf, also once the tray has thrown the character back out.
    if (character.GetTypeStatus() == objects::CharacterDrag::TypeStatus::Drag) return {Kind::Dragged, ""};
    // Passing states return before the claims are gathered. A character still parented to a seat
    // while it falls is reported as falling, not seated.
    if (character.IsFall() || character.GetTypeStatus() == objects::CharacterDrag::TypeStatus::Dinamic) return {Kind::Falling, ""};
    // Claims are collected instead of returning the first match, so that contradictions show. A
    // character that cell Bed names while it hangs under seat Sofa yields two claims and ends as
    // Several with the holder "cell Bed, seat Sofa".
    std::vector<CharacterPlace> claims;
    for (const auto& cell : level.Cells()) {
        if (!cell || !Same(character, cell->GetCharacter())) continue;
        // A vehicle's seat is itself a cell, so it yields one claim under the vehicle's name
        // instead of two. Without this choice a rider would be reported under the name of the
        // cell.
        if (auto vehicle = VehicleOf(cell)) claims.push_back({Kind::Vehicle, NameOf(vehicle->object())});
        else claims.push_back({Kind::Cell, NameOf(cell->object())});
    }
    for (const auto& board : engine::Object::FindAll<objects::Skateboard>())
        if (board && Same(character, board->GetCharacterDrag()))
            claims.push_back({Kind::Skateboard, NameOf(board->object())});
    // A seat is not asked for its occupant; the character's parent transform decides. That is how
    // two characters can turn up on one seat, which CheckQuietCharacters looks for.
    for (const auto& seat : Seats())
        if (character.transform().Parent() == seat->transform()) claims.push_back({Kind::Seat, NameOf(seat->object())});
    if (character.IsInShelf()) claims.push_back({Kind::Shelf, ""});
    // Floor is what remains when no holder claims the character. A link lost on the holder's side
    // therefore shows up as Floor, and the floor rules in CheckQuietCharacters have to catch it.
    if (claims.empty()) return {Kind::Floor, ""};
    if (claims.size() == 1) return claims[0];
    std::string all;
    for (const auto& c : claims) all += (all.empty() ? "" : ", ") + c.Text();
    return {Kind::Several, all};
}

CharacterPlaceMap CharacterPlaces(const world::Level& level) {
    CharacterPlaceMap places;
    for (const auto& character : level.Characters())
        if (character) places[CharacterKeyOf(*character)] = CharacterPlaceOf(*character, level);
    return places;
}

CharacterPlaceMap CharacterPlacesKept(const CharacterPlaceMap& places) {
    // Works on a copy, so the caller's map still shows where the riders were. Places other than
    // Skateboard pass through unchanged, passing and faulty ones included.
    CharacterPlaceMap kept = places;
    for (auto& [key, place] : kept)
        if (place.kind == Kind::Skateboard) place = {Kind::Floor, ""};
    return kept;
}

// The first match in room order wins. An item gripped by two characters is not noticed here; the
// taken map in CheckQuietCharacters reports it.
engine::Ref<objects::Character> HolderOf(const engine::Ref<objects::Item>& item, const world::Level& level) {
    for (const auto& character : level.Characters())
        if (character && character->HasItem(item)) return character;
    return {};
}

bool CharactersQuiet(const world::Level& level) {
    // A cell given its occupant by the room's build seats it a few frames later.
    for (const auto& cell : level.Cells())
        if (cell && cell->GetCharacter() && !(cell->GetCharacter()->GetCell() == cell)) return false;
    // What a character brings along outside the room's item list (a clothing's hat) may fly too.
    std::set<uint64_t> listed;
    // Packs an id into one number, index in the upper 32 bits and generation in the lower: index 3
    // with generation 2 becomes 12884901890. Both parts count, so ids that share an index but
    // differ in generation stay apart.
    for (const auto& item : level.Items())
        if (item) listed.insert((static_cast<uint64_t>(item.Id().index) << 32) | item.Id().generation);
    for (const auto& item : engine::Object::FindAll<objects::Item>()) {
        if (!item || !item->object().ActiveInHierarchy()) continue;
        // Items on the room's list are skipped here, so a true result says nothing about them.
        // IsQuiet in ItemPlaces.cpp examines those before it calls this function.
        if (listed.count((static_cast<uint64_t>(item.Id().index) << 32) | item.Id().generation)) continue;
        if (item->IsDown() || item->GetTypeObjectStatus() != objects::TypeObjectStatus::Static ||
            engine::Tweens::IsTweening(item->object()))
            return false;
    }
    for (const auto& character : level.Characters()) {
        if (!character) continue;
        // Nowhere and Several do not hold up the quiet state. Waiting would not settle them, and
        // CheckQuietCharacters can report them once the room rests.
        if (CharacterPlaceOf(*character, level).Passing()) return false;
        if (character->object().ActiveInHierarchy() && engine::Tweens::IsTweening(character->object())) return false;
    }
    return true;
}

std::vector<std::string> CheckQuietCharacters(const world::Level& level) {
    std::vector<std::string> faults;
    std::map<std::string, std::string> occupants;  // seat, cell, board or vehicle: its first occupant
    std::map<int, std::string> orders;             // draw order: the active character drawn at it
    for (const auto& character : level.Characters()) {
        if (!character) continue;
        const std::string key = CharacterKeyOf(*character);
        const CharacterPlace place = CharacterPlaceOf(*character, level);
        if (place.kind == Kind::Nowhere || place.kind == Kind::Several) faults.push_back(key + ": " + place.Text());
        if (place.Passing()) faults.push_back(key + ": still " + place.Text() + " at rest");
        if (character->GetCurrentSolidFloor()) faults.push_back(key + ": keeps a temporary floor at rest");
        if (auto extra = character->GetExtraCollider(); extra && extra.ActiveSelf())
            faults.push_back(key + ": its falling box is still on at rest");

        // Floor and shelf are left out because many characters may share them.
        bool holds = place.kind == Kind::Seat || place.kind == Kind::Cell || place.kind == Kind::Skateboard || place.kind == Kind::Vehicle;
        if (holds) {
            // emplace keeps the entry already there, so a later occupant is reported against the
            // first. With "7 Cat" and then "9 Dog" on one seat the line reads "seat Sofa: holds
            // both 7 Cat and 9 Dog".
            auto [at, fresh] = occupants.emplace(place.Text(), key);
            if (!fresh) faults.push_back(place.Text() + ": holds both " + at->second + " and " + key);
        }
        // Inactive and shelved characters are left out of the draw order rule, so they may share a
        // layer with one that is out in the room.
        bool out = character->object().ActiveInHierarchy() && !character->IsInShelf();
        if (out) {
            auto [at, fresh] = orders.emplace(character->GetLayer(), key);
            if (!fresh) faults.push_back(key + ": drawn at " + std::to_string(character->GetLayer()) + ", as " + at->second + " is");
        }

        // The links behind the place run both ways.
        switch (place.kind) {
            case Kind::Cell:
            case Kind::Vehicle: {
                // The place was read from the cell's side; this is the character's own link. Both
                // must name each other, and the character must also hang directly under that cell.
                auto cell = character->GetCell();
                if (!cell || cell->GetCharacter().Id() != character->Id())
                    faults.push_back(key + ": in " + place.holder + " but names " + (cell ? NameOf(cell->object()) : "no cell"));
                else if (!(character->transform().Parent() == cell->transform()))
                    faults.push_back(key + ": in " + NameOf(cell->object()) + " but not under it");
                // The vehicle names its rider separately from its seat cell, so that third link is
                // compared too.
                if (cell && place.kind == Kind::Vehicle)
                    if (auto vehicle = VehicleOf(cell); vehicle && vehicle->GetCharacter().Id() != character->Id())
                        faults.push_back(key + ": rides " + place.holder + ", which names another rider");
                break;
            }
            case Kind::Skateboard:
                // The place keeps just the board's name, so the boards are searched again for the
                // one that names this character.
                for (const auto& board : engine::Object::FindAll<objects::Skateboard>())
                    if (board && Same(*character, board->GetCharacterDrag()) &&
                        !(character->transform().Parent() == board->transform()))
                        faults.push_back(key + ": rides " + place.holder + " but is not under it");
                break;
            case Kind::Floor:
                // A character without a home parent is exempt from this rule. For the others the
                // parent matters to the record as well, since the floor position saved there is a
                // local one.
                if (character->HomeParent() && !(character->transform().Parent() == character->HomeParent()))
                    faults.push_back(key + ": on the floor but under " + NameOf(character->transform().Parent().object()));
                if (character->IsSeat()) faults.push_back(key + ": on the floor but sits");
                break;
            // A seat needs no parent check here, because hanging under it is what made the place
            // Seat. Its other link, GetDragSeat, is compared with the record below.
            default: break;
        }

        // The record must put the character back where it is.
        if (!character->GetCharacterSave() || !character->GetCharacterSave()->IsInit()) continue;
        const objects::CharacterData record = objects::CharacterSave::GetCharacterData(character->IdForSave);
        // Skateboard has no case: a rider comes back on the floor, as CharacterPlacesKept has it,
        // so its record is not held against the board. Passing, Nowhere and Several were already
        // reported above.
        switch (place.kind) {
            case Kind::Cell:
            case Kind::Vehicle: {
                auto cell = character->GetCell();
                // A vehicle's rider is recorded as being in a cell too; there is no separate state
                // for it here. The save id must match as well: a record naming cell 4 is a fault
                // when the character's cell has id 5.
                if (record.TypeState != TypeSaveStateCharacter::Cell || !cell || record.IdCell != cell->IdForSave)
                    faults.push_back(key + ": in " + place.holder + " but its record does not say so");
                break;
            }
            case Kind::Seat: {
                auto seat = character->GetDragSeat();
                if (record.TypeState != TypeSaveStateCharacter::OnSeat || !seat || record.IdSeat != seat->IdForSave)
                    faults.push_back(key + ": on " + place.holder + " but its record does not say so");
                break;
            }
            case Kind::Shelf:
                // Unlike the floor case, a record of None is a fault here.
                if (record.TypeState != TypeSaveStateCharacter::InShelf)
                    faults.push_back(key + ": in the shelf but its record does not say so");
                break;
            case Kind::Floor: {
                if (record.TypeState == TypeSaveStateCharacter::None) break;  // never moved: the scene has its place
                engine::Vector3 p = character->transform().LocalPosition();
                // Compares x and y within 0.001 and leaves z out. Against a recorded x of 2.5,
                // 2.5004 passes and 2.502 does not.
                bool same = std::abs(p.x - record.LocalPosition.x) < 1e-3f && std::abs(p.y - record.LocalPosition.y) < 1e-3f;
                if (record.TypeState != TypeSaveStateCharacter::Floor || !same)
                    faults.push_back(key + ": on the floor but its record does not put it there");
                break;
            }
            default: break;
        }
    }

    // Held, worn and eaten items: each with one character at most, named back by it, and recorded so.
    std::map<uint64_t, std::string> taken;
    // Notes each grip under the item's id and reports a second one against the first. This also
    // catches one character using an item twice, as in "5 Cap: 7 Cat held and by 7 Cat worn on the
    // head". Empty hands, heads and clothes are ignored.
    auto take = [&](const engine::Ref<objects::Item>& item, const objects::Character& by, const char* how) {
        if (!item) return;
        uint64_t id = (static_cast<uint64_t>(item.Id().index) << 32) | item.Id().generation;
        auto [at, fresh] = taken.emplace(id, CharacterKeyOf(by) + " " + how);
        if (!fresh) faults.push_back(ItemKey(*item) + ": " + at->second + " and by " + CharacterKeyOf(by) + " " + how);
    };
    for (const auto& character : level.Characters()) {
        if (!character) continue;
        const std::string key = CharacterKeyOf(*character);
        if (auto arms = character->Arms()) {
            auto left = arms->ItemIn(objects::TypeArm::Left), right = arms->ItemIn(objects::TypeArm::Right);
            // One item in both hands is one grip; two items are two.
            take(left, *character, "held");
            if (right && !(right == left)) take(right, *character, "held");
        }
        if (auto hat = character->Hat()) take(hat->CurrentItem(), *character, "worn on the head");
        take(character->CurentClothes(), *character, "worn");
    }
    // The pass above went from characters to items; this one goes from the room's items back to
    // their holders, to test the links and records on the item's side.
    for (const auto& item : level.Items()) {
        if (!item) continue;
        const std::string key = ItemKey(*item);
        auto holder = HolderOf(item, level);
        if (!holder) {
            // No listed character has the item, yet the item says it is with one. An item with
            // neither is simply not held and needs no further test here.
            if (item->InCharacter()) faults.push_back(key + ": says it is with a character of no room's list");
            continue;
        }
        const engine::Ref<objects::Item>& ref = item;
        bool clothes = holder->CurentClothes() == ref;
        // The clothes a character starts in do not name it back; nothing asks them to.
        bool unnamed = clothes && !item->GetCharacter();
        // A missing link is excused for clothes alone. Clothes that name a different character are
        // still a fault, as is a held item or hat that names none.
        if (!Same(*holder, item->GetCharacter()) && !unnamed)
            faults.push_back(key + ": with " + CharacterKeyOf(*holder) + " but names " +
                             (item->GetCharacter() ? CharacterKeyOf(*item->GetCharacter()) : std::string("no character")));
        if (clothes && item->object().ActiveSelf()) faults.push_back(key + ": worn as clothes but shows");
        if (!item->IsSaveInitialized()) continue;
        const objects::ItemData record = objects::ItemSave::GetItemData(item->IdForSave);
        if (record.TypeState == objects::TypeSaveState::None) continue;  // the scene put it there
        bool hat = holder->Hat() && holder->Hat()->CurrentItem() == ref;
        // Clothes are tested first, then the hat; whatever is left must be in a hand. For a hat on
        // the character with save id 7, the record has to say Hat and name character 7.
        objects::TypeSaveState expected = clothes ? objects::TypeSaveState::Clothes
                                          : hat   ? objects::TypeSaveState::Hat
                                                  : objects::TypeSaveState::Arm;
        if (record.TypeState != expected || record.CharacterId != holder->IdForSave)
            faults.push_back(key + ": with " + CharacterKeyOf(*holder) + " but its record does not say so");
    }
    return faults;
}

}  // namespace soak
