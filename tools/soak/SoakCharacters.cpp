/*
 * Finds the characters, resting points and items that the driver's character gestures choose from.
 * Each function reads the room afresh and returns a new list or point in world space, changing
 * nothing. The driver turns the points into screen positions and drops candidates that are out of
 * view.
 */
#include "tools/soak/SoakCharacters.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "objects/Skateboard.h"
#include "world/Cell.h"
#include "world/FloorCollider.h"
#include "world/Level.h"
#include "world/TypeTag.h"

namespace soak {

namespace {

// From a seating cell's centre down to the feet of a character that it takes in.
constexpr float kCellReachDown = 1.0f;
// From a seat's centre down to the feet of a character sitting on it.
constexpr float kSeatReachDown = 1.0f;

}  // namespace

std::vector<engine::Ref<objects::Character>> CharactersOut(const world::Level& level) {
    std::vector<engine::Ref<objects::Character>> out;
    for (const auto& character : level.Characters())
        if (character && character->object().ActiveInHierarchy() && !character->IsInShelf()) out.push_back(character);
    return out;
}

engine::Vector3 GrabPoint(const objects::Character& character) {
    auto collider = character.GetComponent<engine::Collider>();
    // Without a collider the character's own position serves as the grab point.
    return collider ? collider->GetBounds().center : character.transform().Position();
}

std::vector<engine::Vector3> CharacterRests(const world::Level& level) {
    std::vector<engine::Vector3> rests;
    for (const auto& seat : engine::Object::FindAll<world::FloorCollider>()) {
        if (!seat || !seat->IsSitting()) continue;
        engine::Vector3 p = seat->transform().Position();
        // The point is for the feet, not the seat: a seat centred at height 3 gives a rest at
        // height 2.
        rests.push_back({p.x, p.y - kSeatReachDown, 0});
    }
    for (const auto& cell : level.Cells()) {
        if (!cell || !cell->IsSitting() || !cell->object().ActiveInHierarchy()) continue;
        engine::Vector2 c = cell->GetPosition();
        rests.push_back({c.x, c.y - kCellReachDown, 0});
    }
    for (const auto& board : engine::Object::FindAll<objects::Skateboard>())
        if (board) rests.push_back(board->transform().Position());
    return rests;
}

std::vector<engine::Ref<objects::Item>> Gifts(const world::Level& level) {
    std::vector<engine::Ref<objects::Item>> gifts;
    for (const auto& item : level.Items()) {
        // An item a character already has is left out, so a gift always starts from elsewhere.
        if (!item || !item->object().ActiveInHierarchy() || item->InCharacter()) continue;
        world::TypeTag tag = item->GetTypeTag();
        // The type tags add things to wear or eat that cannot be held in a hand.
        if (item->CharCanTakeItemOnHand() || tag == world::TypeTag::Hat || tag == world::TypeTag::Clothes || tag == world::TypeTag::Food)
            gifts.push_back(item);
    }
    return gifts;
}

}  // namespace soak
