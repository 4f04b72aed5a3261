#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {
class CharacterDrag;
}

namespace world {

// A slot of a prop that holds at most one item or one character. This is the part the room
// build calls: its save identifier and its occupant.
class Cell : public engine::Component {
    ENGINE_REFLECT(Cell);

public:
    int IdForSave = 0;

    engine::Ref<objects::CharacterDrag> GetCharacter() const { return _character; }
    // Records a starting occupant silently (none to forget it).
    void SetCharacterOnStart(engine::Ref<objects::CharacterDrag> character) { _character = character; }

private:
    engine::Ref<objects::CharacterDrag> _character;
};

}  // namespace world
