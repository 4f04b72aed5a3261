#pragma once
#include "engine/scene/Reflect.h"
#include "world/BaseInteractable.h"

namespace objects {

class Character;

// The draggable part of a cast member.
class CharacterDrag : public world::BaseInteractable {
    ENGINE_REFLECT(CharacterDrag);

public:
    static constexpr int kDragLayer = 1700;

    CharacterDrag() { _itemType = shelf::ShelfItemType::Character; }
    bool IsInitialized() const { return _isInitialized; }

protected:
    bool _isInitialized = false;
};

}  // namespace objects
