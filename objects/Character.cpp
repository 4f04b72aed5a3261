#include "objects/Character.h"

#include <algorithm>

#include "objects/Item.h"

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

void Character::SetInArea(engine::Ref<Item> item) {
    if (item && std::find(_inArea.begin(), _inArea.end(), item) == _inArea.end()) _inArea.push_back(item);
}

void Character::RemoveFromArea(engine::Ref<Item> item) { std::erase(_inArea, item); }

void Character::SetItem(engine::Ref<Item> item, bool) {
    if (!item || HasItem(item)) return;
    _arms.push_back(item);
    item->transform().SetParent(transform(), true);
}

void Character::GetItem(engine::Ref<Item> item) { std::erase(_arms, item); }

bool Character::HasItem(engine::Ref<Item> item) const { return std::find(_arms.begin(), _arms.end(), item) != _arms.end(); }

}  // namespace objects
