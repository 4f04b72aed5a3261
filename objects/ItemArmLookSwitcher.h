#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "objects/ICharacterArmListener.h"

namespace objects {

// An item that faces the other way in the left hand.
class ItemArmLookSwitcher : public engine::Component, public ICharacterArmListener {
    ENGINE_REFLECT(ItemArmLookSwitcher);

public:
    void Set(CharacterArm& arm) override;
    void Unset(CharacterArm& arm) override;
};

}  // namespace objects
