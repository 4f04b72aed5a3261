#pragma once
#include <climits>

#include "engine/core/Component.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "world/TypeCellStatus.h"
#include "world/TypeColor.h"
#include "world/TypeShape.h"
#include "world/TypeTag.h"

namespace objects {
class CharacterDrag;
class Item;
}  // namespace objects

namespace world {

class EventObject;

// A slot of a prop that holds at most one item or one character: it decides whether an item
// fits (colour, shape, tag, size), snaps an accepted item into place and reports the fit to its
// prop.
class Cell : public engine::Component {
    ENGINE_REFLECT(Cell);

public:
    // The fit of the item tested last.
    enum class TypeItem { False = 0, True = 1, Perfect = 2 };
    // Down: the item's origin sits on the cell's point; Up: it hangs below it by its height.
    enum class TypePosition { Down = 0, Up = 1 };

    // A wanted value other than None lowers the fit of an item that differs, or refuses it when
    // only a true object will do. Check returns whether the item is accepted.
    struct Color {
        ENGINE_REFLECT(Color);
        world::TypeColor typeColor = world::TypeColor::None;
        bool onlyTrueObject = false;
        bool Check(TypeItem& fit, world::TypeColor value) const;
    };
    struct Shape {
        ENGINE_REFLECT(Shape);
        world::TypeShape typeShape = world::TypeShape::None;
        bool onlyTrueObject = false;
        bool Check(TypeItem& fit, world::TypeShape value) const;
    };
    struct Tag {
        ENGINE_REFLECT(Tag);
        world::TypeTag typeTag = world::TypeTag::None;
        bool onlyTrueObject = false;
        bool Check(TypeItem& fit, world::TypeTag value) const;
        // Against the item's extra tags only.
        bool Check(TypeItem& fit, const objects::Item& item) const;
    };

    int IdForSave = INT_MAX;

    void Initialize(engine::Ref<EventObject> eventObject, int idCell, bool isPlaySound);
    void SwitchCollider(bool isActive);
    virtual bool CheckItem(engine::Ref<objects::Item> item);
    void SetItem(engine::Ref<objects::Item> item, bool isStart, bool isAnimated);
    void SetItemOnStart(engine::Ref<objects::Item> item);
    void SetCharacter(engine::Ref<objects::CharacterDrag> character, int mass, bool isStart);
    // Records a starting occupant silently (none to forget it).
    void SetCharacterOnStart(engine::Ref<objects::CharacterDrag> character) { _character = character; }
    // The occupant left; naming another occupant than the recorded one changes nothing.
    void ClearCell(engine::Ref<objects::Item> item);
    void ClearCell(engine::Ref<objects::CharacterDrag> character);
    void ThrowAwayCurrentItem();
    void SetLayer(int layer);
    TypeColor GetColor() const { return _color.typeColor; }
    void SetColor(TypeColor typeColor) { _color.typeColor = typeColor; }
    void SetShape(TypeShape shape) { _shape.typeShape = shape; }
    engine::Vector2 GetPosition() const;
    void UpdateItemToZeroPosition();
    void EnterObject();
    void ExitObject();
    void CheckStartingItem();
    void CheckStartingCharacter();
    // Seats the starting character once it is initialised and 5 frames more; the scene counts
    // as initialised only after that.
    engine::Task<> SetStartingCharacter();

    TypeTag GetTypeTag() const { return _tag.typeTag; }
    engine::Ref<objects::Item> GetItem() const { return _item; }
    engine::Ref<objects::CharacterDrag> GetCharacter() const { return _character; }
    int GetId() const { return _id; }
    int GetLayer() const { return _layer; }
    int GetCurrentMass() const { return _currentMass; }
    TypeItem GetFit() const { return _typeItem; }
    bool IsSitting() const { return _isSitting; }
    bool IsOffReplace() const { return _isOffReplace; }
    float TriggerDistance() const { return _triggerDistance; }
    bool IsOnlyForCharacter() const { return _isOnlyForCharacter; }
    bool DontDivideItem() const { return _dontDivideItem; }
    bool IsS() const { return _isS; }
    bool ProhibitCharacterFromTakingItems() const { return _prohibitCharacterFromTakingItems; }
    // A machine's passing cell: what it holds keeps the record of where it was before.
    bool IgnoresItemSave() const { return _ignoreItemSave; }
    bool AttractCharacterToCell() const { return _attractCharacterToCell; }
    bool IsAvailableForCharacter() const { return _isSitting && (!_isOffReplace || (!_character && !_item)); }

    void OnDestroy() override;

protected:
    Color _color;
    Shape _shape;
    Tag _tag;
    engine::Vector2 _maxSize{1000, 1000};
    TypePosition _typePosition = TypePosition::Down;
    int _layer = 0;
    bool _ignoreItemSave = false;
    bool _attractObject = true;
    bool _isOffReplace = false;
    engine::Ref<objects::Item> _item;
    engine::Ref<objects::CharacterDrag> _character;
    bool _isOnlyForCharacter = false;
    bool _isSitting = false;
    bool _attractCharacterToCell = true;
    float _triggerDistance = 1;
    bool _throwItemsForCharacters = false;
    bool _dontDivideItem = false;
    bool _isS = true;
    bool _prohibitCharacterFromTakingItems = false;

private:
    void SetItemPosition(engine::Ref<objects::Item> item, bool isStart, bool isAnimated);
    void OnSetItem(bool isStart);
    void Report(TypeCellStatus status, bool isStart);

    engine::Sequence _seq;
    engine::Ref<EventObject> _eventObject;
    engine::Ref<engine::Collider> _collirer;
    TypeItem _typeItem = TypeItem::False;
    int _id = 0;
    int _currentMass = 0;
    bool _isPlaySound = false;
};

}  // namespace world
