#pragma once
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "objects/ICharacterArmListener.h"
#include "objects/TypeCharacter.h"

namespace objects {

class Character;
class CharacterAnim;
class Item;

// One hand of a character: holds an item on its hand bone through the child "ArmPatent".
class CharacterArm : public engine::Component {
    ENGINE_REFLECT(CharacterArm);

public:
    static constexpr const char* kParentName = "ArmPatent";

    void Initialize(engine::Ref<Character> character, int bone, TypeArm typeArm);
    void ChangeLayer(int layer);
    // Raise or lower the hand, only while it is empty.
    void ActivateArm();
    void DeactivateArm();
    bool CheckItem() const { return static_cast<bool>(_item); }
    void SetItem(engine::Ref<Item> item, float timeAnim);
    void SetKinematic();
    void SetStatic();
    // The item was taken away: the hand lets go of it.
    void GetItem(engine::Ref<Item> item);
    void ThrowItem();
    void SetActiveItem(bool value);
    bool IsHaveItem() const { return static_cast<bool>(_item); }
    engine::Ref<Item> CurrentItem() const { return _item; }
    TypeArm GetTypeArm() const { return _typeArm; }
    engine::Transform ParentForArm() const { return _parentForArm; }

    void LateUpdate() override;

private:
    CharacterAnim* Anim() const;
    void SetListeners();
    void UnsetListeners();
    void Follow();

    engine::Ref<Character> _character;
    engine::Ref<Item> _item;
    int _arm = -1;
    engine::Transform _parentForArm;
    engine::Vector3 _armRotation{0, 0, 0};
    TypeArm _typeArm = TypeArm::None;
};

}  // namespace objects
