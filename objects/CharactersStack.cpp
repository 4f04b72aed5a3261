#include "objects/CharactersStack.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "objects/Character.h"

namespace objects {

ENGINE_REGISTER(CharactersStack, "Sandbox.Gameplay.Characters.CharactersStack") {}

void CharactersStack::InitializeInsctance() {
    s_instance = engine::Ref<CharactersStack>(this);
    _characters.clear();
    for (auto& character : object().GetComponentsInChildren<Character>(true)) AddCharacter(character);
}

void CharactersStack::AddCharacter(engine::Ref<Character> character) {
    if (!character) return;
    if (std::find(_characters.begin(), _characters.end(), character) == _characters.end()) _characters.push_back(character);
}

void CharactersStack::Initialize() {
    for (auto& character : _characters)
        if (character) character->InitializeCharacter();
}

}  // namespace objects
