#pragma once
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "objects/IItemVisual.h"
#include "objects/ItemSave.h"
#include "objects/CharacterClothing.h"
#include "objects/ItemStatus.h"
#include "objects/PhysicsSettings.h"
#include "objects/ItemStatusForCharacters.h"
#include "objects/TypeObjectStatus.h"
#include "world/BaseInteractable.h"
#include "world/TypeColor.h"
#include "world/TypeShape.h"
#include "world/TypeTag.h"

namespace world {
class Cell;
class Level;
}  // namespace world

namespace objects {

class Character;
class ItemDinamic;
class ItemSounds;
class ItemConnector;

// A loose object of a room that the child picks up, drags, drops and throws. On release it
// decides where it goes, first test first: back to the shelf, thrown, into a character's hand,
// into the nearest accepting cell, onto a stack, or it falls.
class Item : public world::BaseInteractable, public engine::ContactListener {
    ENGINE_REFLECT(Item);

public:
    static constexpr int kDragLayer = 1750;
    // A release moving faster than this (world units per physics step) is a throw.
    static constexpr float kThrowSpeed = 0.01f;

    bool IsShelfItem = false;
    int IdForSave = -1;
    int IdSaveForRemowe = INT_MIN;
    bool FromShelf = false;

    engine::Event<Item&>& OnDownItem() { return _onDownItem; }
    engine::Event<Item&>& OnUpItem() { return _onUpItem; }
    engine::Event<>& OnThrowAway() { return _onThrowAway; }
    engine::Event<>& OnRespawnItem() { return _onRespawnItem; }
    engine::Event<>& OnSetArm() { return _onSetArm; }
    engine::Event<int>& OnChangeLayer() { return _onChangeLayer; }

    // Once per item: hooks its drag, finds or adds its body and collider, and takes its draw
    // order from its height.
    void Initialize(bool initConnector);
    bool IsInitialized() const { return _isInitialized; }
    void InitializeItemSave(int id, engine::Ref<world::Level> level);
    // Deletes the record the room registered this generated item under; nothing when unset.
    void RemoveFromSave();
    bool IsSaveInitialized() const;
    // The save record writer; one is added when the item has none yet.
    engine::Ref<ItemSave> GetItemSave();
    // Once: the stacking point binds this item and makes the link to what the restore put on it.
    void InitializeConnector();
    virtual void Respawn(float deltaPos, float delay);
    virtual void ChangeLayer(int layer);
    // The draw order of its height: (7 - y) x 100, plus its offset.
    void CalculateLayer();
    // The draw order of another height: a flying item is drawn where it will land.
    void CalculateLayer(float worldY);
    void SetShelfLayer() { ChangeLayer(_shelfLayer); }

    void ThrowAway(float force, TypeForceDirection direction, bool moveOtherItems);
    void ThrowAwayStopCor();
    // A holder took the item: a throw-out, respawn, nudge or flight still going must not carry
    // it off, and the stack it stood on lets go of it.
    void StopPendingMoves();
    // Ends a flight at once; the motion state stays.
    void StopDynamic();
    // Slides the resting item aside, then drops it there (a neighbour landed against it).
    void MoveAside(engine::Vector3 to, float duration);
    engine::Ref<ItemDinamic> GetItemDinamic() const { return _dinamic; }
    engine::Ref<ItemSounds> GetItemSounds() const { return _itemSounds; }
    void ForcedRespawn();
    void ActivateKinematic();
    void ActivateStatic();
    void AttachToCharacter();
    void SetItemPositionAnim(engine::Vector2 position, engine::Vector3 rotation, float timeAnim);
    void StopMoweAnimation() { _seq.Kill(); }
    void SetSkin(std::shared_ptr<engine::Sprite> sprite);
    void StopThrowAway();
    void ApplyToShelf();
    // The flight back into the shelf; touches pass over the item meanwhile.
    engine::Task<> MoveToShelfAsync();
    void SwitchCollider(bool isActive);

    void SetCell(engine::Ref<world::Cell> cell);
    engine::Ref<world::Cell> GetCell() const { return _cell; }
    engine::Ref<world::Cell> GetValidClosestCell() const;
    void SetCharacter(engine::Ref<Character> character) { _character = character; }
    engine::Ref<Character> GetCharacter() const { return _character; }
    bool IsFree() const { return !_cell && !_character && !_itemConnectorParent; }

    // Stacks.
    engine::Ref<ItemConnector> GetItemConnector() const { return _itemConnector; }
    engine::Ref<ItemConnector> GetItemConnectorParent() const { return _itemConnectorParent; }
    void SetItemConnectorParent(engine::Ref<ItemConnector> itemConnector) { _itemConnectorParent = itemConnector; }
    void SetAtAnotherItem(bool value) { _atAnotherItem = value; }
    // The stack the item stands on lets go of it and the item returns under its home parent.
    void LeaveStack();
    void SetStartParent(engine::Transform parent) { _parent = parent; }
    void SetParent(engine::Transform parent) { _parent = parent; }
    void ResetFlags() {
        _autoGiveCharacter = true;
        _isDown = false;
    }

    void SetColor(world::TypeColor color) { _typeColor = color; }
    void SetShape(world::TypeShape shape) { _typeShape = shape; }
    void SetTag(world::TypeTag tag) { _typeTag = tag; }
    void SetID(std::string id) { _id = std::move(id); }
    void AddTag(world::TypeTag tag);
    void RemoveTag(world::TypeTag tag);
    void ClearTags();
    bool CheckTypeTag(world::TypeTag typeTag) const;
    bool IsHaveLotTags() const { return !_typeTags.empty(); }

    world::TypeColor GetTypeColor() const { return _typeColor; }
    world::TypeShape GetTypeShape() const { return _typeShape; }
    world::TypeTag GetTypeTag() const { return _typeTag; }
    TypeObjectStatus GetTypeObjectStatus() const { return _status ? _status->GetTypeObjectStatus() : TypeObjectStatus::Static; }
    ItemStatus* GetItemStatus() { return _status.get(); }
    std::shared_ptr<engine::Sprite> GetSprite() const;
    int GetMass() const { return _mass; }
    const std::string& GetId() const { return _id; }
    engine::Vector2 GetSize() const { return _size; }
    void SetSize(engine::Vector2 size) { _size = size; }
    bool CanRespawn() const { return _isRespawn; }
    // Hidden between being used up (eaten) or taken away and reappearing in the room.
    bool IsRespawning() const { return engine::Routines::IsRunning(_respawn); }
    bool UseCustomRespawnLogic() const { return _useCustomRespawnLogic; }
    void SetUseCustomRespawnLogic(bool value) { _useCustomRespawnLogic = value; }
    // With a character only while that character still holds or wears it: an item it refused,
    // ate or had taken back out of its hand is not.
    bool InCharacter() const;
    bool AtAnotherItem() const { return _atAnotherItem; }
    bool IsDown() const { return _isDown; }
    void SetInCharacter(bool value) { _inCharacter = value; }

    // How characters take the item: likes, grip points, the clothing it dresses in, the hat
    // point, the colour of eating and the draw offset while held.
    TypePreferredItem GetPreferredItem(TypeCharacter typeCharacter) const;
    bool CharCanTakeItemOnHand() const { return _pointForLeftArm && _pointForRightArm; }
    engine::Vector2 GetPointForLeftArm() const;
    engine::Vector2 GetPointForRightArm() const;
    float GetLeftArmRotation() const;
    float GetRightArmRotation() const;
    engine::Vector2 GetPointForHat() const;
    std::shared_ptr<CharacterClothing> Skin() const { return _currentClothes; }
    TypeClothes GetTypeClothes() const { return _currentClothes ? _currentClothes->GetTypeClothes() : TypeClothes::Jumpsuit; }
    engine::Color GetFoodColor() const { return _foodColor; }
    void SetFoodColor(engine::Color color) { _foodColor = color; }
    int GetExtraLayer() const { return _extraLayer; }

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;

protected:
    int _sortingOrder = 1;
    int _sortingOrderDrag = kDragLayer;
    int _shelfLayer = 1700;
    world::TypeColor _typeColor = world::TypeColor::None;
    world::TypeShape _typeShape = world::TypeShape::None;
    world::TypeTag _typeTag = world::TypeTag::None;
    std::vector<world::TypeTag> _typeTags;
    int _mass = 0;
    bool _isRespawn = true;
    bool _useCustomRespawnLogic = false;
    bool _hasCustomScale = false;
    engine::Vector2 _size{0, 0};
    std::string _id;
    engine::AssetRef<PhysicsSettings> _physicsSettings;
    std::shared_ptr<CharacterClothing> _currentClothes;
    engine::Transform _pointForLeftArm, _pointForRightArm;
    engine::Color _foodColor;
    int _extraLayer = 1;

private:
    void OnDown();
    void OnUp(world::ICustomDragHandler& dragHandler);
    bool IsCharacterValid() const;
    void HandleItemThrow(engine::Vector2 inertia);
    void HandleCharacterInteraction();
    bool TryCatchBy(engine::Ref<Character> character);
    void PlaceItemInCell();
    void HandleItemFall(engine::Vector2 inertia);
    // hovered: the connector under the item when it was let go.
    bool CanConnectToParent(engine::Ref<ItemConnector> hovered) const;
    void HandleParentConnectorInteraction(engine::Ref<ItemConnector> hovered);
    // Sets the item going from where it is; the flight itself belongs to the item's physics.
    void StartDinamic(engine::Vector2 inertia, bool moveOtherItems);
    engine::Routine ThrowAwayRoutine(engine::Vector2 force, bool moveOtherItems);
    engine::Routine RespawnRoutine();

    bool _isInitialized = false;
    bool _isInitializedConnector = false;
    engine::Ref<ItemConnector> _itemConnector;
    engine::Ref<ItemConnector> _itemConnectorParent;
    engine::Ref<ItemSave> _itemSave;
    bool _isDown = false;
    bool _autoGiveCharacter = false;
    bool _inCharacter = false;
    bool _atAnotherItem = false;
    engine::Ref<engine::SpriteRenderer> _renderer;
    engine::Ref<world::ICustomDragHandler> _drag;
    engine::Ref<engine::Collider> _collider;
    engine::Ref<engine::Body> _rigidbody;
    std::shared_ptr<ItemStatus> _status;
    engine::Ref<ItemSounds> _itemSounds;
    engine::Ref<ItemDinamic> _dinamic;
    // Chosen at Initialize from what the object draws with.
    std::unique_ptr<IItemVisual> _itemVisual;
    engine::Transform _parent;
    engine::Ref<world::Cell> _cell;
    engine::Ref<Character> _character;
    std::vector<engine::Ref<world::Cell>> _validCellsInRange;
    engine::Sequence _seq;
    engine::RoutineHandle _throwAway;
    engine::RoutineHandle _respawn;
    engine::Tween _nudge;
    engine::Event<Item&> _onDownItem, _onUpItem;
    engine::Event<> _onThrowAway, _onRespawnItem, _onSetArm;
    engine::Event<int> _onChangeLayer;
};

}  // namespace objects
