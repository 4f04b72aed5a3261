/*
 * Hangs one mask under a holder object that follows the character's face bone. Initialize finds
 * the bone and makes the holder, FixedUpdate keeps the two together, and SetItem needs the holder,
 * so it does nothing before Initialize. The listeners found when a mask is put on are stored, and
 * the same ones are told when it goes.
 */
#include "objects/CharacterMask.h"

#include "engine/scene/Reflection.h"
#include "objects/ICharacterMaskListener.h"
#include "objects/Mask.h"

namespace objects {

ENGINE_REGISTER(CharacterMask, "Sandbox.Gameplay.Characters.CharacterMask") {}

void CharacterMask::Initialize(engine::Ref<engine::Skeleton> skeleton) {
    _skeletonAnimation = skeleton;
    _mask = skeleton ? skeleton->FindBone("face") : -1;
    // A repeated call reuses the holder, so a mask already hanging there keeps its parent.
    if (!_parentForMask) _parentForMask = engine::Object::Create(kParentName, transform()).transform();
    _parentForMask.SetLocalEulerAngles({0, 0, 0});
    Follow();
}

void CharacterMask::Follow() {
    if (!_skeletonAnimation || _mask < 0 || !_parentForMask) return;
    engine::Vector2 bone = _skeletonAnimation->BonePosition(_mask);
    _parentForMask.SetLocalPosition({bone.x + _positionOffset.x, bone.y + _positionOffset.y, 0});
    // With the bone at 120 and this object turned by 10, z is -90 + 120 - 10 = 20.
    float z = _rotationOffset + _skeletonAnimation->BoneRotationY(_mask) - transform().LocalRotation().z;
    _parentForMask.SetLocalEulerAngles({_maskRotation.x, _maskRotation.y, z});
}

void CharacterMask::FixedUpdate() { Follow(); }

void CharacterMask::SetItem(engine::Ref<Mask> mask, engine::Vector2 position, engine::Vector3 rotation, engine::Vector3 scale) {
    if (!mask || !_parentForMask) return;
    // Listeners are told before the old mask's object is destroyed, while the mask can still be
    // reached.
    if (_maskItem && _maskItem != mask) {
        UnsetListeners();
        engine::Object::Destroy(_maskItem->object());
    }
    _maskItem = mask;
    auto t = mask->transform();
    t.SetParent(_parentForMask, false);
    engine::Vector2 point = mask->GetPointForMask();
    t.SetLocalPosition({position.x - point.x, position.y - point.y, 0});
    t.SetLocalEulerAngles(rotation);
    t.SetLocalScale(scale);
    if (_skeletonAnimation) mask->ChangeLayer(_skeletonAnimation->SortingOrder() + 1);
    _maskListeners = mask->object().GetComponents<ICharacterMaskListener>();
    for (auto& listener : _maskListeners)
        if (listener) listener->Set(*this);
}

void CharacterMask::GetItem(engine::Ref<Mask> mask) {
    if (!_maskItem || _maskItem != mask) return;
    UnsetListeners();
    _maskItem = {};
}

void CharacterMask::UnsetListeners() {
    // The list is moved to a local first, so a listener that calls back into SetItem or GetItem
    // can change the member without disturbing this loop.
    auto listeners = std::move(_maskListeners);
    _maskListeners.clear();
    for (auto& listener : listeners)
        if (listener) listener->Unset(*this);
}

}  // namespace objects
