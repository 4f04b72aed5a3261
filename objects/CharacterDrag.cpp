#include "objects/CharacterDrag.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(CharacterDrag, "Sandbox.Gameplay.Characters.CharacterDrag") { t.Base<world::BaseInteractable>(); }

}  // namespace objects
