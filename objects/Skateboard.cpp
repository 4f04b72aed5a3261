/*
 * Seats a rider on the board and reads the board's draw order once, at start; later moves do not
 * change it.
 */
#include "objects/Skateboard.h"

#include "engine/scene/Reflection.h"
#include "objects/CharacterDrag.h"
#include "world/ObjectLayer.h"

namespace objects {

ENGINE_REGISTER(Skateboard, "Sandbox.Gameplay.Lobby.Skateboard") {}

void Skateboard::Start() { _layer = world::ObjectLayer::OrderFromHeight(transform().Position().y, 0); }

void Skateboard::SetCharacter(engine::Ref<CharacterDrag> characterDrag) {
    _characterDrag = characterDrag;
    // An empty reference just clears the rider.
    if (!characterDrag) return;
    characterDrag->transform().SetParent(transform(), true);
    characterDrag->transform().SetLocalPosition({0, 1, -2});
}

}  // namespace objects
