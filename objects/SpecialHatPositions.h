#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "objects/TypeCharacter.h"

namespace objects {

// How a hat sits on one cast member's head, on top of the usual pose.
struct SpecialHatPosition {
    ENGINE_REFLECT(SpecialHatPosition);
    SpecialHatPosition() = default;
    explicit SpecialHatPosition(TypeCharacter character) : typeCharacter(character) {}
    TypeCharacter typeCharacter = TypeCharacter::Standart;
    engine::Vector2 offsetPosition;
    float rotation = 0;
};

// Per-character hat offsets of an item; the item's template fills in the rows.
class SpecialHatPositions : public engine::Component {
    ENGINE_REFLECT(SpecialHatPositions);

public:
    SpecialHatPositions();

    // The first row of the character; (0, 0) and 0 when it has none.
    engine::Vector2 GetPosition(TypeCharacter typeCharacter) const;
    float GetRotation(TypeCharacter typeCharacter) const;

    std::vector<SpecialHatPosition> _spetialHatPositions;

private:
    const SpecialHatPosition* Find(TypeCharacter typeCharacter) const;
};

// The hat offset and extra rotation of an item's object for that character; (0, 0) and 0
// without a table.
engine::Vector2 TryGetSpetialHatPosition(engine::Object item, TypeCharacter typeCharacter);
float TryGetSpetialRotation(engine::Object item, TypeCharacter typeCharacter);

}  // namespace objects
