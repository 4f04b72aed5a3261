#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "objects/TypeCharacter.h"

namespace objects {

class Character;
class CharacterArm;
class Item;

// Both hands of a character: which one takes the next item, the hand that rises toward an item
// hovering on its side, and what they hold.
class CharacterArms : public engine::Component {
    ENGINE_REFLECT(CharacterArms);

public:
    static constexpr float kObservePeriod = 0.1f;

    void Initialize(engine::Ref<Character> character);
    void ChangeLayer(int layer);
    void SetInArea(engine::Ref<Item> item);
    void RemoveFromArea(engine::Ref<Item> item);
    void SetItem(engine::Ref<Item> item, int characterId);
    void SetItemOnStart(engine::Ref<Item> item, TypeArm typeArm, int characterId);
    void ThrowAwayItems();
    void GetItem(engine::Ref<Item> item);
    void SetKinematicItems();
    void SetStaticItems();
    void SetActiveItem(bool value);
    // The hand on the item's side already holds something.
    bool CheckItem(engine::Ref<Item> item) const;
    void TryStopObserveItem();
    bool IsHaveLeftItem() const;
    bool IsHaveRightItem() const;
    bool Holds(engine::Ref<Item> item) const;
    engine::Ref<Item> ItemIn(TypeArm arm) const;
    TypeArm ActiveArm() const { return _typeActiveArm; }
    engine::Ref<CharacterArm> Arm(TypeArm arm) const { return arm == TypeArm::Left ? _leftArm : _rightArm; }

private:
    engine::Routine ObserveItem(engine::Ref<Item> item);

    engine::Ref<Character> _character;
    engine::Ref<CharacterArm> _leftArm, _rightArm;
    engine::RoutineHandle _observeItem;
    TypeArm _typeActiveArm = TypeArm::None;
};

}  // namespace objects
