/*
 * Declares a slot for one worn item and the holder transform it hangs from. Initialize comes
 * first, since it creates the holder that SetItem uses as the parent.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace objects {

class Character;
class Item;

// The hat slot of a character: the worn item follows the bone "center-hats" through the child
// "HatParent".
class CharacterHat : public engine::Component {
    ENGINE_REFLECT(CharacterHat);

public:
    static constexpr const char* kParentName = "HatParent";

    void Initialize(engine::Ref<Character> character);
    void ChangeLayer(int layer);
    bool CheckItem() const { return static_cast<bool>(_item); }
    void SetItem(engine::Ref<Item> item, engine::Vector2 position, engine::Vector3 rotation, engine::Vector3 scale, float timeAnim);
    void ThrowAway();
    void ClearHat();
    // Releases the item when it is the worn one; with another item, or an empty slot, nothing
    // changes.
    void GetItem(engine::Ref<Item> item);
    void SetKinematic();
    void SetStatic();
    void SetActiveItem(bool value);
    engine::Ref<Item> CurrentItem() const { return _item; }
    engine::Transform ParentForHat() const { return _parentForHat; }

    void LateUpdate() override;

private:
    void SetListeners();
    void UnsetListeners();
    void Follow();

    // Degrees added to the bone's angle before the character's own turn is subtracted.
    float _rotationOffset = -180.0f;
    engine::Vector2 _positionOffset{0, 0};
    engine::Ref<Character> _character;
    // Bone index from Initialize; a negative value stops Follow.
    int _hat = -1;
    engine::Ref<Item> _item;
    engine::Transform _parentForHat;
    engine::Vector3 _hatRotation{0, 0, 0};
};

}  // namespace objects
