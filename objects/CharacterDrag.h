#pragma once
#include <functional>

#include "engine/anim/Skeleton.h"
#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "engine/tween/Tween.h"
#include "world/BaseInteractable.h"

namespace world {
class Cell;
class FloorCollider;
class SolidFloor;
}  // namespace world

namespace objects {

class Character;
class Item;
class Skateboard;

// The drag, drop and physics side of a cast member: the pick-up, where a release sends it
// (the shelf, a seat, a seating cell, the skateboard, or a fall), the landing, the flight back
// into the shelf, and its draw order among the room's characters.
class CharacterDrag : public world::BaseInteractable, public engine::ContactListener {
    ENGINE_REFLECT(CharacterDrag);

public:
    enum class TypeStatus { Static = 0, Drag = 1, Dinamic = 2 };

    static constexpr int kDragLayer = 1700;
    static constexpr int kLayerStep = 3;
    static constexpr float kCharacterZ = -2.0f;
    static constexpr float kPlaceTime = 0.3f;
    static constexpr float kDefaultSitHeight = 1.0f;
    static constexpr int kCellMass = 10;
    static constexpr float kCellReachRaise = 1.0f;
    static constexpr float kFallForceFactor = 20000.0f;
    static constexpr float kDefaultGravityScale = 3.0f;
    static constexpr int kExtraColliderLayer = 9;
    static constexpr float kLeaveVehicleDrop = 0.1f;
    static constexpr const char* kDownBorderName = "DownBorder";
    static constexpr const char* kExtraColliderName = "ExtraCollider";

    CharacterDrag() { _itemType = shelf::ShelfItemType::Character; }

    // Once per character, from its own set-up; a second call does nothing.
    void Initialize(engine::Ref<Character> character, engine::Ref<engine::Skeleton> skeletonAnimation,
                    engine::Ref<world::FloorCollider> floor, engine::Ref<engine::Collider> collider,
                    std::function<void(int)> onChangeLayer);
    void Dispose();

    void CalculateAndChangeLayer(float positionY);
    // The draw order through the room's registry: no two active characters share one.
    void ChangeLayer(int layer);
    // Back into the shelf when it is open and the character is over its band, else a fall.
    void CharacterFall(engine::Vector2 distancePerFrame);
    void CharacterFall(engine::Vector2 direction, float force);
    void ChangeToCellState(float timeAnim, bool isSit);
    void SetCell(engine::Ref<world::Cell> cell) { _cell = cell; }
    void SeatOnStart(engine::Ref<world::FloorCollider> seat, float offsetX);
    void RemoveFromTransport();
    engine::Task<> MoveToShelf();
    void ApplyToShelf();
    void BackToShelf();
    void SetStatic();
    void AddSitAnim(engine::Ref<Item> item);
    void PlaySkateboarding(float force);
    void StopSkateboarding();
    void ClearCurrentCell();
    void ClearCurrentSolidFloor();
    void SetCharacterPositionAnim(engine::Vector2 position, engine::Vector3 rotation, float timeAnim);
    void SwitchSeat(bool value) { _isSeat = value; }
    float SitPositionOffsetY() const;

    // The character this drag part belongs to: the object itself.
    engine::Ref<Character> GetCharacter() const;
    bool IsDrag() const { return _isDrag; }
    void SetIsDrag(bool value) { _isDrag = value; }
    bool IsFall() const { return _isFall; }
    void SetIsFall(bool value) { _isFall = value; }
    bool IsInitialized() const { return _isInitialized; }
    engine::Ref<world::Cell> GetCell() const { return _cell; }
    TypeStatus GetTypeStatus() const { return _typeStatus; }
    bool IsSeat() const { return _isSeat; }
    engine::Ref<world::FloorCollider> GetDragSeat() const { return _dragSeat; }
    engine::Ref<Skateboard> GetSkateboard() const { return _skateboard; }
    engine::Ref<world::SolidFloor> GetCurrentSolidFloor() const { return _currentSolidFloor; }
    engine::Object GetExtraCollider() const { return _extraCollider; }
    engine::Transform HomeParent() const { return _parent; }

    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter(const engine::Contact& contact) override;
    void OnTriggerExit(const engine::Contact& contact) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

protected:
    bool _isInitialized = false;

private:
    void EndFall();
    void OnDown(world::ICustomDragHandler& dragHandler);
    void OnUp(world::ICustomDragHandler& dragHandler);
    void FindSeat();
    bool IsSeatCrowded() const;
    bool CanEnterCell() const;
    void PlaceOnSeat();
    void OnLanded();
    void SwitchStatus(TypeStatus status);
    float SitHeight() const;
    bool IsYarlo() const;
    engine::Bounds ColliderBounds() const;

    engine::Ref<engine::Skeleton> _dragSkeletonAnimation;
    engine::Ref<world::SolidFloor> _currentSolidFloor;
    engine::Ref<world::FloorCollider> _floor;
    engine::Ref<world::FloorCollider> _dragSeat;
    engine::Ref<Skateboard> _skateboard;
    engine::Ref<engine::Body> _rigidbody;
    engine::Ref<engine::Collider> _dragCollider;
    engine::Transform _parent;
    std::function<void(int)> _onChangeLayer;
    TypeStatus _typeStatus = TypeStatus::Static;
    int _ass = -1;
    bool _isSeat = false;
    engine::Object _extraCollider;
    engine::Sequence _seq;
    engine::Ref<Character> _character;
    engine::Ref<world::ICustomDragHandler> _drag;
    bool _isDrag = false;
    bool _isFall = false;
    engine::Ref<world::Cell> _cell;
};

}  // namespace objects
