/*
 * Looks up how far a character's grip on an item is shifted and turned for each hand. The
 * constructor gives each entry of the cast order a row, and the registered field lets loaded data
 * fill them in. The free function at the end serves callers that have only the item's object.
 */
#include "objects/SpecialArmPositions.h"

#include "engine/scene/Reflection.h"
#include "objects/CastOrder.h"

namespace objects {

ENGINE_REGISTER(SpecialArmPosition, "Sandbox.Gameplay.Items.SpecialArmPosition") {
    t.Field("typeCharacter", &SpecialArmPosition::typeCharacter);
    t.Field("offsetPositionLeft", &SpecialArmPosition::offsetPositionLeft);
    t.Field("offsetPositionRight", &SpecialArmPosition::offsetPositionRight);
    t.Field("rotationLeft", &SpecialArmPosition::rotationLeft);
    t.Field("rotationRight", &SpecialArmPosition::rotationRight);
}

ENGINE_REGISTER(SpecialArmPositions, "Sandbox.Gameplay.Items.SpecialArmPositions") {
    // The name speaks of hats, but these rows are for hands. Data is matched by this string, so it
    // has to stay the same as in the saved scenes.
    t.Field("_spetialHatPositions", &SpecialArmPositions::_spetialHatPositions);
}

SpecialArmPositions::SpecialArmPositions() {
    for (TypeCharacter character : kCastTableOrder) _spetialHatPositions.emplace_back(character);
}

// A row of the character for no hand does not count: the search goes on to the next row.
engine::Vector2 SpecialArmPositions::GetPosition(TypeCharacter typeCharacter, TypeArm typeArm) const {
    for (const auto& row : _spetialHatPositions) {
        if (row.typeCharacter != typeCharacter) continue;
        if (typeArm == TypeArm::Right) return row.offsetPositionRight;
        if (typeArm == TypeArm::Left) return row.offsetPositionLeft;
    }
    return {0, 0};
}

// Walks the rows as GetPosition does, so both answers come from the same row; 0 for no hand or no
// row.
float SpecialArmPositions::GetRotation(TypeCharacter typeCharacter, TypeArm typeArm) const {
    for (const auto& row : _spetialHatPositions) {
        if (row.typeCharacter != typeCharacter) continue;
        if (typeArm == TypeArm::Right) return row.rotationRight;
        if (typeArm == TypeArm::Left) return row.rotationLeft;
    }
    return 0;
}

// A zero result can mean no object, no table, no row or a row with no shift; callers cannot tell
// these apart.
engine::Vector2 TryGetSpetialArmPosition(engine::Object item, TypeCharacter typeCharacter, TypeArm typeArm) {
    auto positions = item ? item.GetComponent<SpecialArmPositions>() : engine::Ref<SpecialArmPositions>{};
    return positions ? positions->GetPosition(typeCharacter, typeArm) : engine::Vector2{0, 0};
}

}  // namespace objects
