#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "objects/TypeCharacter.h"

namespace objects {

// How one cast member holds an item in either hand, on top of the usual grip.
struct SpecialArmPosition {
    ENGINE_REFLECT(SpecialArmPosition);
    SpecialArmPosition() = default;
    explicit SpecialArmPosition(TypeCharacter character) : typeCharacter(character) {}
    TypeCharacter typeCharacter = TypeCharacter::Standart;
    engine::Vector2 offsetPositionLeft;
    engine::Vector2 offsetPositionRight;
    float rotationLeft = 0;
    float rotationRight = 0;
};

// Per-character grip offsets of an item; the item's template fills in the rows.
class SpecialArmPositions : public engine::Component {
    ENGINE_REFLECT(SpecialArmPositions);

public:
    SpecialArmPositions();

    // The first row of the character, for that hand; (0, 0) for no hand or no row.
    engine::Vector2 GetPosition(TypeCharacter typeCharacter, TypeArm typeArm) const;
    float GetRotation(TypeCharacter typeCharacter, TypeArm typeArm) const;

    std::vector<SpecialArmPosition> _spetialHatPositions;
};

// The grip offset of an item's object for that character and hand; (0, 0) without a table.
engine::Vector2 TryGetSpetialArmPosition(engine::Object item, TypeCharacter typeCharacter, TypeArm typeArm);

}  // namespace objects
