/*
 * Looks up how a hat item is shifted and turned on a character's head. Find serves both getters,
 * so position and rotation come from the same row. The two free functions do the lookup from an
 * item's object, and each missing step, be it object, table or row, ends in zero.
 */
#include "objects/SpecialHatPositions.h"

#include "engine/scene/Reflection.h"
#include "objects/CastOrder.h"

namespace objects {

ENGINE_REGISTER(SpecialHatPosition, "Sandbox.Gameplay.Items.SpecialHatPosition") {
    t.Field("typeCharacter", &SpecialHatPosition::typeCharacter);
    t.Field("offsetPosition", &SpecialHatPosition::offsetPosition);
    t.Field("rotation", &SpecialHatPosition::rotation);
}

ENGINE_REGISTER(SpecialHatPositions, "Sandbox.Gameplay.Items.SpecialHatPositions") {
    t.Field("_spetialHatPositions", &SpecialHatPositions::_spetialHatPositions);
}

SpecialHatPositions::SpecialHatPositions() {
    for (TypeCharacter character : kCastTableOrder) _spetialHatPositions.emplace_back(character);
}

// Returns the first matching row, or null. The pointer leads into the vector and goes stale once
// rows are added or replaced, so the getters use it at once and do not keep it.
const SpecialHatPosition* SpecialHatPositions::Find(TypeCharacter typeCharacter) const {
    for (const auto& row : _spetialHatPositions)
        if (row.typeCharacter == typeCharacter) return &row;
    return nullptr;
}

engine::Vector2 SpecialHatPositions::GetPosition(TypeCharacter typeCharacter) const {
    const auto* row = Find(typeCharacter);
    return row ? row->offsetPosition : engine::Vector2{0, 0};
}

float SpecialHatPositions::GetRotation(TypeCharacter typeCharacter) const {
    const auto* row = Find(typeCharacter);
    return row ? row->rotation : 0.0f;
}

engine::Vector2 TryGetSpetialHatPosition(engine::Object item, TypeCharacter typeCharacter) {
    auto positions = item ? item.GetComponent<SpecialHatPositions>() : engine::Ref<SpecialHatPositions>{};
    return positions ? positions->GetPosition(typeCharacter) : engine::Vector2{0, 0};
}

// Reads the hat table, though its name does not say so; hand rotations come from
// SpecialArmPositions.
float TryGetSpetialRotation(engine::Object item, TypeCharacter typeCharacter) {
    auto positions = item ? item.GetComponent<SpecialHatPositions>() : engine::Ref<SpecialHatPositions>{};
    return positions ? positions->GetRotation(typeCharacter) : 0.0f;
}

}  // namespace objects
