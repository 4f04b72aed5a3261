#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {

class CharacterDrag;

// The lobby's skateboard as the characters meet it: at most one rider, carried at the board's
// own draw order.
class Skateboard : public engine::Component {
    ENGINE_REFLECT(Skateboard);

public:
    engine::Ref<CharacterDrag> GetCharacterDrag() const { return _characterDrag; }
    // The board's own draw order, taken from its height when it starts.
    int Layer() const { return _layer; }
    void SetCharacter(engine::Ref<CharacterDrag> characterDrag);
    // Forgets the rider; its transform stays as it is.
    void ReturnCharacter() { _characterDrag = {}; }

    void Start() override;

private:
    engine::Ref<CharacterDrag> _characterDrag;
    int _layer = 0;
};

}  // namespace objects
