/*
 * Picks which hand reaches for and takes an item, then passes the work to two CharacterArm
 * components that Initialize adds to the same object. SetInArea starts a routine that raises the
 * hand on the item's side and records it in _typeActiveArm; SetItem reads that choice, and
 * RemoveFromArea or GetItem resets it to None. Initialize must come first, because several methods
 * use both arms without a null test. Items restored at start go through SetItemOnStart, which is
 * told the hand instead.
 */
#include "objects/CharacterArms.h"

#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "objects/Character.h"
#include "objects/CharacterArm.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"

namespace objects {

ENGINE_REGISTER(CharacterArms, "Sandbox.Gameplay.Characters.CharacterArms") {}

void CharacterArms::Initialize(engine::Ref<Character> character) {
    _character = character;
    auto skeleton = character ? character->SkeletonAnimation() : engine::Ref<engine::Skeleton>{};
    // A missing skeleton gives -1, which CharacterArm::Follow takes as no bone to follow.
    int left = skeleton ? skeleton->FindBone("center-items-l") : -1;
    int right = skeleton ? skeleton->FindBone("center-items-r") : -1;
    _leftArm = object().AddComponent<CharacterArm>();
    _leftArm->Initialize(character, left, TypeArm::Left);
    _rightArm = object().AddComponent<CharacterArm>();
    _rightArm->Initialize(character, right, TypeArm::Right);
}

void CharacterArms::ChangeLayer(int layer) {
    if (_leftArm) _leftArm->ChangeLayer(layer);
    if (_rightArm) _rightArm->ChangeLayer(layer);
}

// Runs until the item reference turns empty or the routine is stopped. The hands change only when
// the item crosses to the other side, so an item that stays put does not restart the animations
// every 0.1 seconds. With the character at x 2, an item at 1.5 raises the left hand and one at
// exactly 2 the right.
engine::Routine CharacterArms::ObserveItem(engine::Ref<Item> item) {
    while (item) {
        if (_character && !_character->IsInShelf()) {
            float itemX = item->transform().Position().x;
            float characterX = transform().Position().x;
            if (itemX < characterX && _typeActiveArm != TypeArm::Left) {
                _leftArm->ActivateArm();
                _rightArm->DeactivateArm();
                _typeActiveArm = TypeArm::Left;
            } else if (itemX >= characterX && _typeActiveArm != TypeArm::Right) {
                _rightArm->ActivateArm();
                _leftArm->DeactivateArm();
                _typeActiveArm = TypeArm::Right;
            }
        }
        co_await engine::Delay(kObservePeriod);
    }
}

void CharacterArms::SetInArea(engine::Ref<Item> item) {
    // Only one item is watched at a time: a newer hover replaces the older watch.
    TryStopObserveItem();
    _observeItem = engine::Routines::Start(this, ObserveItem(item));
}

void CharacterArms::TryStopObserveItem() {
    engine::Routines::Stop(_observeItem);
    _observeItem = {};
}

void CharacterArms::RemoveFromArea(engine::Ref<Item>) {
    // The watch stops first, or its next pass could raise a hand again.
    TryStopObserveItem();
    _leftArm->DeactivateArm();
    _rightArm->DeactivateArm();
    _typeActiveArm = TypeArm::None;
}

void CharacterArms::SetItem(engine::Ref<Item> item, int characterId) {
    if (!item) return;
    // An item given with no hand raised goes to the right hand rather than nowhere.
    TypeArm hand = _typeActiveArm == TypeArm::None ? TypeArm::Right : _typeActiveArm;
    item->transform().SetParent(transform(), true);
    // The hand itself moves the item from this object to its bone child and eases it into place
    // over 0.3 seconds.
    Arm(hand)->SetItem(item, 0.3f);
    item->GetItemSave()->SaveArm(characterId, hand);
    TryStopObserveItem();
    if (_character) ChangeLayer(_character->GetLayer());
}

void CharacterArms::SetItemOnStart(engine::Ref<Item> item, TypeArm typeArm, int characterId) {
    if (!item || typeArm == TypeArm::None) return;
    item->Initialize(true);
    item->transform().SetParent(transform(), true);
    auto arm = Arm(typeArm);
    // The hand has to rise before it is filled, because ActivateArm does nothing once an item is
    // held.
    arm->ActivateArm();
    arm->SetItem(item, 0);
    item->SetCharacter(_character);
    item->GetItemSave()->SaveArm(characterId, typeArm);
    if (_character) ChangeLayer(_character->GetLayer());
}

void CharacterArms::ThrowAwayItems() {
    if (_leftArm) _leftArm->ThrowItem();
    if (_rightArm) _rightArm->ThrowItem();
}

void CharacterArms::GetItem(engine::Ref<Item> item) {
    if (!Holds(item)) return;
    // Both hands can be asked: one that does not hold this item ignores the call.
    _leftArm->GetItem(item);
    _rightArm->GetItem(item);
    _typeActiveArm = TypeArm::None;
}

void CharacterArms::SetKinematicItems() {
    _leftArm->SetKinematic();
    _rightArm->SetKinematic();
}

void CharacterArms::SetStaticItems() {
    _leftArm->SetStatic();
    _rightArm->SetStatic();
}

void CharacterArms::SetActiveItem(bool value) {
    _leftArm->SetActiveItem(value);
    _rightArm->SetActiveItem(value);
}

bool CharacterArms::CheckItem(engine::Ref<Item> item) const {
    if (!item) return false;
    // Equal positions count as the right side, as in ObserveItem.
    bool left = transform().Position().x > item->transform().Position().x;
    return left ? IsHaveLeftItem() : IsHaveRightItem();
}

bool CharacterArms::IsHaveLeftItem() const { return _leftArm && _leftArm->IsHaveItem(); }
bool CharacterArms::IsHaveRightItem() const { return _rightArm && _rightArm->IsHaveItem(); }

engine::Ref<Item> CharacterArms::ItemIn(TypeArm arm) const {
    auto hand = Arm(arm);
    return hand ? hand->CurrentItem() : engine::Ref<Item>{};
}

bool CharacterArms::Holds(engine::Ref<Item> item) const {
    return item && (ItemIn(TypeArm::Left) == item || ItemIn(TypeArm::Right) == item);
}

}  // namespace objects
