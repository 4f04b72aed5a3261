#include "objects/Character.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"
#include "engine/scene/Reflection.h"
#include "objects/CharacterSave.h"
#include "objects/Item.h"
#include "world/Level.h"

namespace objects {

ENGINE_REGISTER(Character, "Sandbox.Gameplay.Characters.Character") {
    t.Base<CharacterDrag>();
    t.Field("IsShelfCharacter", &Character::IsShelfCharacter);
    t.Field("DefaultHat", &Character::DefaultHat);
    t.Field("_typeCharacter", &Character::_typeCharacter);
}

void Character::InitializeClothes(engine::Ref<world::Level>) {}

void Character::InitializeCharacter() {
    if (IsInitialized()) return;
    auto skeleton = Skeleton();
    auto level = world::Level::Instance();
    engine::Ref<Character> self(this);
    Initialize(self, skeleton, level ? level->Floor() : engine::Ref<world::FloorCollider>{}, GetComponent<engine::Collider>(),
               [self](int layer) {
                   if (self) self->ChangeLayer(layer);
               });
}

void Character::InitializeCharacterSave(int id, engine::Ref<world::Level>) {
    IdForSave = id;
    _isSaveInitialized = true;
}

engine::Ref<engine::Skeleton> Character::Skeleton() const {
    auto skeleton = GetComponent<engine::Skeleton>();
    return skeleton ? skeleton : GetComponentInChildren<engine::Skeleton>(true);
}

bool Character::PlayByeAnim() {
    auto skeleton = Skeleton();
    if (!skeleton || !skeleton->IsVisible()) return false;
    skeleton->SetAnimation(3, "bye", false);
    return true;
}

void Character::PlayHiAnim() {
    if (auto skeleton = Skeleton()) skeleton->SetAnimation(3, "hi-1", false);
}

void Character::ChangeLayer(int layer) {
    // Inactive characters count too: a character coming out of the shelf must not meet one.
    if (auto level = world::Level::Instance()) {
        bool taken = true;
        while (taken) {
            taken = false;
            for (const auto& other : level->Characters()) {
                if (other && other->Layer() == layer) {
                    ++layer;
                    taken = true;
                }
            }
        }
    }
    if (auto skeleton = Skeleton()) skeleton->SetSortingOrder(layer);
    SetLayer(layer);
}

int Character::GetLayer() const {
    auto skeleton = Skeleton();
    return skeleton ? skeleton->SortingOrder() : 0;
}

void Character::SaveState(int state, engine::Vector3 localPosition) {
    if (!_isSaveInitialized) return;
    CharacterSave::SetCharacterData(IdForSave, {static_cast<TypeSaveStateCharacter>(state), localPosition});
}

void Character::SaveLocalPosition() {
    SaveState(static_cast<int>(TypeSaveStateCharacter::Floor), transform().LocalPosition());
}

void Character::SaveSeat(int, float localX) {
    SaveState(static_cast<int>(TypeSaveStateCharacter::OnSeat), {localX, 0, 0});
}

void Character::SaveCell(int) { SaveState(static_cast<int>(TypeSaveStateCharacter::Cell), transform().LocalPosition()); }

void Character::SaveInShelf() { SaveState(static_cast<int>(TypeSaveStateCharacter::InShelf), transform().LocalPosition()); }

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
