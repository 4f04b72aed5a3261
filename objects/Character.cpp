#include "objects/Character.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(Character, "Sandbox.Gameplay.Characters.Character") {
    t.Base<CharacterDrag>();
    t.Field("IsShelfCharacter", &Character::IsShelfCharacter);
    t.Field("DefaultHat", &Character::DefaultHat);
}

void Character::InitializeClothes(engine::Ref<world::Level>) {}

void Character::InitializeCharacter() { _isInitialized = true; }

void Character::InitializeCharacterSave(int id, engine::Ref<world::Level>) { IdForSave = id; }

bool Character::PlayByeAnim() { return false; }

}  // namespace objects
