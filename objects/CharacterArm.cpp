/*
 * Keeps one held item attached to a hand bone: Initialize creates a child object, LateUpdate moves
 * it to the bone each frame, and the item rides along as its child. SetItem, GetItem and ThrowItem
 * change _item and tell the item's ICharacterArmListener components through Set and Unset, which
 * must run while _item still points at that item. Raising and lowering the hand goes to
 * CharacterAnim, and only while the hand is empty.
 */
#include "objects/CharacterArm.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "objects/Character.h"
#include "objects/SpecialArmPositions.h"
#include "objects/Item.h"

namespace objects {

ENGINE_REGISTER(CharacterArm, "Sandbox.Gameplay.Characters.CharacterArm") {}

void CharacterArm::Initialize(engine::Ref<Character> character, int bone, TypeArm typeArm) {
    _character = character;
    _arm = bone;
    _typeArm = typeArm;
    _parentForArm = engine::Object::Create(kParentName, transform()).transform();
    Follow();
}

CharacterAnim* CharacterArm::Anim() const { return _character ? _character->Anim() : nullptr; }

void CharacterArm::Follow() {
    if (!_character || !_parentForArm) return;
    auto skeleton = _character->SkeletonAnimation();
    if (!skeleton || _arm < 0) return;
    engine::Vector2 bone = skeleton->BonePosition(_arm);
    _parentForArm.SetLocalPosition({bone.x, bone.y, 0});
    // The character's own z rotation and a quarter turn come off the bone angle: a bone at 120
    // degrees on a character turned by 10 gives 20.
    float z = skeleton->BoneRotationY(_arm) - _character->transform().Rotation().z - 90.0f;
    _parentForArm.SetEulerAngles({_armRotation.x, _armRotation.y, z});
}

void CharacterArm::LateUpdate() {
    Follow();
    // During a fall the flag is left alone, so a value set through SetActiveItem stands until the
    // fall ends.
    if (_item && _character && !_character->IsFall()) _item->SetBlockInputPointer(!_character->IsInShelf());
}

void CharacterArm::ChangeLayer(int layer) {
    if (_item) _item->ChangeLayer(layer + 5 + _item->GetExtraLayer() - 1);
}

void CharacterArm::ActivateArm() {
    if (!_item)
        if (auto* anim = Anim()) anim->UpArm(_typeArm);
}

void CharacterArm::DeactivateArm() {
    if (!_item)
        if (auto* anim = Anim()) anim->DownArm(_typeArm);
}

void CharacterArm::SetItem(engine::Ref<Item> item, float timeAnim) {
    if (!item) return;
    if (_item && _item != item) {
        UnsetListeners();
        auto previous = _item;
        // The old item leaves _item before it is thrown, so a GetItem call for it in the meantime
        // finds nothing to release.
        _item = {};
        previous->ThrowAway(0.3f, TypeForceDirection::Random, true);
    }
    _item = item;
    item->transform().SetParent(_parentForArm, true);
    engine::Vector2 grip = _typeArm == TypeArm::Left ? item->GetPointForLeftArm() : item->GetPointForRightArm();
    // Some items sit differently in some hands.
    if (_character) grip += TryGetSpetialArmPosition(item->object(), _character->GetTypeCharacter(), _typeArm);
    float rotation = _typeArm == TypeArm::Left ? item->GetLeftArmRotation() : item->GetRightArmRotation();
    // The grip is negated to bring that point of the item to the hand: a grip of (0.2, 0.5) moves
    // the item to (-0.2, -0.5).
    item->SetItemPositionAnim({-grip.x, -grip.y}, {0, 0, rotation}, timeAnim);
    SetListeners();
}

void CharacterArm::SetKinematic() {
    if (_item) _item->ActivateKinematic();
}

void CharacterArm::SetStatic() {
    if (_item) _item->ActivateStatic();
}

void CharacterArm::GetItem(engine::Ref<Item> item) {
    if (!_item || _item != item) return;
    UnsetListeners();
    _item = {};
}

void CharacterArm::ThrowItem() {
    if (!_item) return;
    UnsetListeners();
    auto item = _item;
    _item = {};
    item->ThrowAway(0.3f, TypeForceDirection::Random, true);
    // Lowering must wait until _item is empty, since DeactivateArm ignores a full hand.
    DeactivateArm();
}

void CharacterArm::SetActiveItem(bool value) {
    if (_item) _item->SetBlockInputPointer(value);
}

void CharacterArm::SetListeners() {
    if (!_item) return;
    for (auto& listener : _item->object().GetComponents<ICharacterArmListener>()) listener->Set(*this);
}

void CharacterArm::UnsetListeners() {
    if (!_item) return;
    for (auto& listener : _item->object().GetComponents<ICharacterArmListener>()) listener->Unset(*this);
}

}  // namespace objects
