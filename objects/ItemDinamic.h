#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "objects/ItemStatus.h"

namespace world {
class FloorCollider;
class SolidFloor;
}  // namespace world

namespace objects {

class Item;
class ItemSounds;
class PhysicsSettings;

// The flight of a thrown or dropped object. The room is a side view whose floor is a band of
// heights: the flight finds the band below, takes a pooled temporary floor, keeps it under the
// object at the height where the object will rest, bounces off it, settles, and nudges aside
// loose items it landed against. Serves objects that are no Item too; without one it saves
// nothing and never moves itself.
class ItemDinamic : public engine::Component, public engine::ContactListener {
    ENGINE_REFLECT(ItemDinamic);

public:
    // Falling faster than this (units a second) in the frame before a contact bounces.
    static constexpr float kBounceSpeed = 5.0f;
    // The contact that ends every flight where it is.
    static constexpr int kMaxContacts = 6;
    // Below this speed, over at least one physics step, the object is at rest.
    static constexpr float kSettledSpeed = 1e-3f;

    void Initialize(std::shared_ptr<ItemStatus> status, engine::Ref<ItemSounds> itemSounds, engine::Ref<engine::Body> body,
                    std::shared_ptr<PhysicsSettings> physicsSettings, engine::Ref<Item> item);
    // A throw or a fall with the given push; a flying object is only pushed again.
    void StartDinamic(engine::Vector2 vectorForce, bool moveOtherItems);
    // Ends the flight at once and gives its temporary floor back; the motion state stays.
    void StopDynamic();
    void SetForce(engine::Vector2 vectorForce);
    // The floor band below, only when it differs from the one found last.
    engine::Ref<world::FloorCollider> FindFloor();
    void TryMoveOtherItems();
    bool TryMoveMySelf();
    void TryMoveOtherItems(engine::Vector2 direction, float force);

    bool IsFlying() const { return engine::Routines::IsRunning(_updateFloorPosition); }
    bool IsSettling() const { return engine::Routines::IsRunning(_waitForStop); }
    engine::Ref<world::SolidFloor> CurrentSolidFloor() const { return _currentSolidFloor; }
    // Where the object rests when it lands: the height its floor was placed for.
    float LandingHeight() const { return _landingY; }
    int ContactCount() const { return _toutchGronds; }

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine UpdateFloorPosition();
    engine::Routine WaitForStop();
    // Puts the temporary floor where the object's collider rests with the object at height y.
    void PlaceSolidFloor(float y);
    void FollowHeight(float y);
    void ComeToRest();
    void StopWaitForStop();
    bool IsDinamic() const;

    engine::Ref<Item> _item;
    std::shared_ptr<ItemStatus> _status;
    engine::Ref<ItemSounds> _itemSounds;
    engine::Ref<engine::Body> _rigidbody;
    engine::Ref<world::SolidFloor> _currentSolidFloor;
    engine::Ref<world::FloorCollider> _currentFloor;
    engine::Object _currentRaycast;
    engine::RoutineHandle _waitForStop;
    engine::RoutineHandle _updateFloorPosition;
    float _velocityY = 0;
    int _toutchGronds = 0;
    bool _moveOtherItems = false;
    float _velocityMultiplier = 0.5f;
    float _landingY = 0;
};

}  // namespace objects
