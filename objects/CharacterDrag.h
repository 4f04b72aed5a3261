#pragma once
#include "engine/scene/Reflect.h"
#include "world/BaseInteractable.h"

namespace world {
class Cell;
}

namespace objects {

class Character;

// The draggable part of a cast member.
class CharacterDrag : public world::BaseInteractable {
    ENGINE_REFLECT(CharacterDrag);

public:
    static constexpr int kDragLayer = 1700;

    CharacterDrag() { _itemType = shelf::ShelfItemType::Character; }
    bool IsInitialized() const { return _isInitialized; }
    engine::Ref<world::Cell> GetCell() const { return _cell; }
    void SetCell(engine::Ref<world::Cell> cell) { _cell = cell; }

protected:
    bool _isInitialized = false;
    engine::Ref<world::Cell> _cell;
};

}  // namespace objects
