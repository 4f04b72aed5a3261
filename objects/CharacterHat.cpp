/*
 * Keeps one worn item on a character's hat bone. Initialize finds the bone and makes a holder
 * object, LateUpdate moves the holder after the bone, and SetItem hangs the item under the holder,
 * so the item is carried along without being moved itself. Filling or emptying the slot also
 * informs the item's listeners; UnsetListeners has to run while _item is still set, because it
 * looks the listeners up through it.
 */
#include "objects/CharacterHat.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Character.h"
#include "objects/ICharacterArmListener.h"
#include "objects/Item.h"

namespace objects {

ENGINE_REGISTER(CharacterHat, "Sandbox.Gameplay.Characters.CharacterHat") {}

void CharacterHat::Initialize(engine::Ref<Character> character) {
    _character = character;
    auto skeleton = character ? character->SkeletonAnimation() : engine::Ref<engine::Skeleton>{};
    // Without a skeleton the index is -1, and Follow then leaves the holder where it is.
    _hat = skeleton ? skeleton->FindBone("center-hats") : -1;
    _parentForHat = engine::Object::Create(kParentName, transform()).transform();
    _parentForHat.SetLocalEulerAngles({0, 0, 0});
    Follow();
}

void CharacterHat::Follow() {
    if (!_character || !_parentForHat) return;
    auto skeleton = _character->SkeletonAnimation();
    if (!skeleton || _hat < 0) return;
    engine::Vector2 bone = skeleton->BonePosition(_hat);
    _parentForHat.SetLocalPosition({bone.x + _positionOffset.x, bone.y + _positionOffset.y, 0});
    // The character's own turn is taken out of the bone's angle: with the bone at 200 and the
    // character at 10, z is -180 + 200 - 10 = 10.
    float z = _rotationOffset + skeleton->BoneRotationY(_hat) - _character->transform().LocalRotation().z;
    _parentForHat.SetLocalEulerAngles({_hatRotation.x, _hatRotation.y, z});
}

void CharacterHat::LateUpdate() {
    Follow();
    // The item's pointer input is blocked unless the character is in the shelf. During a fall the
    // flag keeps its last value.
    if (_item && _character && !_character->IsFall()) _item->SetBlockInputPointer(!_character->IsInShelf());
}

void CharacterHat::ChangeLayer(int layer) {
    if (_item) _item->ChangeLayer(layer + 2);
}

void CharacterHat::SetItem(engine::Ref<Item> item, engine::Vector2 position, engine::Vector3 rotation, engine::Vector3 scale,
                           float timeAnim) {
    if (!item) return;
    engine::Log::Message("throw " + (_item ? _item->object().Name() : std::string("null")));
    engine::Log::Message("set " + item->object().Name());
    // A different item is thrown off first. The slot is already empty when ThrowAway runs, so a
    // call from there back into GetItem would find nothing to release. The same item skips this
    // and is just placed again.
    if (_item && _item != item) {
        UnsetListeners();
        auto previous = _item;
        _item = {};
        previous->ThrowAway(0.3f, TypeForceDirection::Random, true);
    }
    _item = item;
    item->transform().SetParent(_parentForHat, true);
    engine::Vector2 point = item->GetPointForHat();
    // The item is shifted back by its hat point: position (1, 5) with point (0, 2) sends it to (1,
    // 3).
    item->SetItemPositionAnim({position.x - point.x, position.y - point.y}, rotation, timeAnim);
    item->transform().SetLocalScale(scale);
    item->ActivateKinematic();
    if (_character) item->ChangeLayer(_character->GetLayer() + 2);
    SetListeners();
}

void CharacterHat::ThrowAway() {
    if (!_item) return;
    auto item = _item;
    UnsetListeners();
    _item = {};
    item->ThrowAway(0.3f, TypeForceDirection::Random, true);
}

// Empties the slot without a throw: listeners get Unset, but nothing here moves the item or
// changes its parent.
void CharacterHat::ClearHat() {
    UnsetListeners();
    _item = {};
}

void CharacterHat::GetItem(engine::Ref<Item> item) {
    if (!_item || _item != item) return;
    UnsetListeners();
    _item = {};
}

void CharacterHat::SetKinematic() {
    if (_item) _item->ActivateKinematic();
}

void CharacterHat::SetStatic() {
    if (_item) _item->ActivateStatic();
}

// True blocks the pointer. LateUpdate writes the same flag, so outside a fall the value lasts
// until the next LateUpdate.
void CharacterHat::SetActiveItem(bool value) {
    if (_item) _item->SetBlockInputPointer(value);
}

void CharacterHat::SetListeners() {
    if (!_item) return;
    for (auto& listener : _item->object().GetComponents<ICharacterHatListener>()) listener->Set(*this);
}

void CharacterHat::UnsetListeners() {
    if (!_item) return;
    for (auto& listener : _item->object().GetComponents<ICharacterHatListener>()) listener->Unset(*this);
}

}  // namespace objects
