#include "objects/ItemDinamic.h"

#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/ItemConnector.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "objects/ItemSounds.h"
#include "objects/PhysicsSettings.h"
#include "world/FloorCollider.h"
#include "world/Level.h"
#include "world/ObjectLayer.h"
#include "world/SolidFloor.h"
#include "world/SolidFloorsController.h"

namespace objects {

ENGINE_REGISTER(ItemDinamic, "Sandbox.Gameplay.Items.ItemDinamic") {}

namespace {
// A push given as the last movement per physics step turns into a force over this frame.
constexpr float kForceFactor = 20.0f;
constexpr float kProbeLength = 2.0f;
constexpr int kProbeHits = 10;
constexpr float kNudgeTime = 0.3f;
// A landed item lower than this lies at the feet of a character standing over it.
constexpr float kFeetHeight = -4.3f;
}  // namespace

void ItemDinamic::Initialize(std::shared_ptr<ItemStatus> status, engine::Ref<ItemSounds> itemSounds,
                             engine::Ref<engine::Body> body, std::shared_ptr<PhysicsSettings> physicsSettings,
                             engine::Ref<Item> item) {
    _status = std::move(status);
    _itemSounds = itemSounds;
    _rigidbody = body;
    _item = item;
    if (_rigidbody) {
        _rigidbody->SetGravityScale(physicsSettings ? physicsSettings->GravityScale() : PhysicsSettings::kDefaultGravityScale);
        _rigidbody->SetContinuous(true);
    }
    _velocityMultiplier = physicsSettings ? physicsSettings->Velocity() : PhysicsSettings::kDefaultVelocity;
}

bool ItemDinamic::IsDinamic() const { return _status && _status->GetTypeObjectStatus() == TypeObjectStatus::Dinamic; }

void ItemDinamic::StartDinamic(engine::Vector2 vectorForce, bool moveOtherItems) {
    _moveOtherItems = moveOtherItems;
    _toutchGronds = 0;
    if (!_status) return;
    if (IsDinamic()) {
        SetForce(vectorForce);
        return;
    }
    // The release may come in the frame the finger moved the object.
    engine::Physics::SyncTransforms();
    _currentRaycast = {};
    _currentFloor = FindFloor();
    float y = transform().Position().y;
    auto pool = world::SolidFloorsController::Instance();
    if (!_currentFloor || !pool) {
        engine::Log::Message("Item: On ponter up 4");
        _status->Switch(TypeObjectStatus::Static);
        if (moveOtherItems) TryMoveOtherItems();
        FollowHeight(y);
        // At rest, so no longer among the room's moving objects.
        if (auto level = world::Level::Instance()) level->RemoveActiveItem(GetComponent<world::BaseInteractable>());
        if (_item) {
            _item->GetItemSave()->SaveLocalPosition(transform().LocalPosition());
            // The stack rides along: items above that cannot be linked by id rest here too.
            if (auto connector = _item->GetItemConnector()) connector->UpdateConnect(transform().LocalPosition());
        }
        return;
    }
    engine::Log::Message("Item: On ponter up 5");
    _status->Switch(TypeObjectStatus::Dinamic);
    SetForce(vectorForce);
    StopWaitForStop();
    if (_currentSolidFloor) pool->ReturnSolidFloor(_currentSolidFloor);
    _currentSolidFloor = pool->GetSolidFloor();
    PlaceSolidFloor(_currentFloor->GetPositionY(y));
    engine::Routines::Stop(_updateFloorPosition);
    _updateFloorPosition = engine::Routines::Start(this, UpdateFloorPosition());
}

void ItemDinamic::StopDynamic() {
    StopWaitForStop();
    if (engine::Routines::IsRunning(_updateFloorPosition)) {
        engine::Routines::Stop(_updateFloorPosition);
        if (auto level = world::Level::Instance()) level->RemoveActiveItem(GetComponent<world::BaseInteractable>());
    }
    _updateFloorPosition = {};
    if (_currentSolidFloor) {
        if (auto pool = world::SolidFloorsController::Instance()) pool->ReturnSolidFloor(_currentSolidFloor);
    }
    _currentSolidFloor = {};
}

void ItemDinamic::SetForce(engine::Vector2 vectorForce) {
    if (!_rigidbody) return;
    float frame = engine::Time::DeltaTime();
    if (frame <= 0) frame = engine::Time::FixedDeltaTime();
    _rigidbody->AddForce(vectorForce * (kForceFactor / frame), engine::ForceMode::Force);
}

engine::Ref<world::FloorCollider> ItemDinamic::FindFloor() {
    engine::Vector3 p = transform().Position();
    for (const auto& hit : engine::Physics::RaycastAll({p.x, p.y}, {0, -1})) {
        engine::Object o = hit.object();
        if (!o || !o.CompareTag("Floor")) continue;
        if (o == _currentRaycast) return {};
        _currentRaycast = o;
        return o.GetComponent<world::FloorCollider>();
    }
    return {};
}

void ItemDinamic::PlaceSolidFloor(float y) {
    _landingY = y;
    FollowHeight(y);
    if (!_currentSolidFloor) return;
    // The object's pivot need not be its bottom, nor the floor's its top: meet collider to collider.
    float below = 0;
    if (auto own = GetComponent<engine::Collider>()) below = transform().Position().y - own->GetBounds().Min().y;
    float top = 0;
    engine::Object floor = _currentSolidFloor->object();
    if (auto solid = floor.GetComponentInChildren<engine::Collider>(true))
        top = solid->GetBounds().Max().y - floor.transform().Position().y;
    _currentSolidFloor->UpdatePositionY(y - below - top);
    engine::Vector3 p = transform().Position();
    _currentSolidFloor->UpdatePositionX(p.x);
    engine::Physics::SyncTransforms();
}

void ItemDinamic::FollowHeight(float y) {
    if (_item) {
        _item->CalculateLayer(y);
        return;
    }
    if (auto renderer = GetComponent<engine::SpriteRenderer>())
        renderer->SetSortingOrder(world::ObjectLayer::OrderFromHeight(y, 0));
}

engine::Routine ItemDinamic::UpdateFloorPosition() {
    while (true) {
        if (_rigidbody) _velocityY = _rigidbody->Velocity().y;
        float y = transform().Position().y;
        if (auto floor = FindFloor()) {
            _currentFloor = floor;
            PlaceSolidFloor(floor->GetPositionY(y));
        }
        if (_currentSolidFloor) {
            _currentSolidFloor->UpdatePositionX(transform().Position().x);
            // A long flight keeps its floor: the pool takes back only floors nobody follows.
            _currentSolidFloor->ResetTimer();
        }
        // Come to a stop on something else than its floor (another flying item, or the floor
        // that item holds), the flight would wait for ever: it settles where it is.
        if (_rigidbody && _toutchGronds > 0 && !IsSettling()) {
            engine::Vector2 v = _rigidbody->Velocity();
            if (std::hypot(v.x, v.y) < kSettledSpeed) _waitForStop = engine::Routines::Start(this, WaitForStop());
        }
        co_await engine::NextFrame();
    }
}

void ItemDinamic::OnCollisionEnter(const engine::Collision& collision) {
    if (!IsDinamic() || !_rigidbody) return;
    if (_itemSounds) _itemSounds->PlayFall(_toutchGronds);
    ++_toutchGronds;
    engine::Vector2 velocity = _rigidbody->Velocity();
    // Moving up skips only the bounce. Contacts come after the step's solve, so a landing may
    // report a hair of upward speed, and a throw may start on its floor: the contact can stay
    // unbroken from then on, and without the watcher the flight would never end.
    if (velocity.y <= 0 && _velocityY < -kBounceSpeed) _rigidbody->SetVelocity({velocity.x, -_velocityY * _velocityMultiplier});
    bool onOwnFloor = _currentSolidFloor && collision.otherObject == _currentSolidFloor->object();
    if (onOwnFloor && !IsSettling()) {
        if (_item) {
            _item->GetItemSave()->SaveLocalPosition(transform().LocalPosition());
            // The stack rides along: items above that cannot be linked by id rest here too.
            if (auto connector = _item->GetItemConnector()) connector->UpdateConnect(transform().LocalPosition());
        }
        _waitForStop = engine::Routines::Start(this, WaitForStop());
    } else if (!onOwnFloor && collision.otherObject.Name() == "DownBorder" && !IsSettling()) {
        _waitForStop = engine::Routines::Start(this, WaitForStop());
    }
    if (_toutchGronds >= kMaxContacts) ComeToRest();
}

engine::Routine ItemDinamic::WaitForStop() {
    // The speed, not the sum of the components: (2, -2) still moves. It must stay still over a
    // physics step, or the top of a straight bounce would count as rest.
    float still = 0;
    while (_rigidbody) {
        engine::Vector2 v = _rigidbody->Velocity();
        if (std::hypot(v.x, v.y) >= kSettledSpeed) {
            still = 0;
        } else {
            if (still > engine::Time::FixedDeltaTime()) break;
            still += engine::Time::DeltaTime();
        }
        co_await engine::NextFrame();
    }
    _waitForStop = {};
    ComeToRest();
}

void ItemDinamic::ComeToRest() {
    StopWaitForStop();
    if (_status) _status->Switch(TypeObjectStatus::Static);
    // Written at every rest, so a re-entry never puts the item back where it touched down first.
    if (_item) _item->GetItemSave()->SaveLocalPosition(transform().LocalPosition());
    if (_moveOtherItems) TryMoveOtherItems();
    StopDynamic();
}

void ItemDinamic::StopWaitForStop() {
    engine::Routines::Stop(_waitForStop);
    _waitForStop = {};
}

void ItemDinamic::TryMoveOtherItems() {
    if (TryMoveMySelf()) return;
    TryMoveOtherItems({-1, 0}, 1);
    TryMoveOtherItems({1, 0}, 1);
}

bool ItemDinamic::TryMoveMySelf() {
    if (!_item || !_item->IsFree()) return false;
    engine::Vector3 p = transform().Position();
    std::array<engine::RaycastHit, kProbeHits> hits;
    int count = engine::Physics::Raycast({p.x, p.y}, {0, 1}, hits, kProbeLength);
    for (int i = 0; i < count; ++i) {
        engine::Object o = hits[static_cast<size_t>(i)].object();
        auto character = o ? o.GetComponent<Character>() : engine::Ref<Character>{};
        if (!character) continue;
        float cx = character->transform().Position().x;
        if (character->transform().Position().y < p.y + 1 && p.y < kFeetHeight) {
            float side = p.x < cx ? -1.0f : 1.0f;
            _item->MoveAside({p.x + side, p.y, p.z}, kNudgeTime);
            return true;
        }
    }
    return false;
}

void ItemDinamic::TryMoveOtherItems(engine::Vector2 direction, float force) {
    engine::Vector3 p = transform().Position();
    std::array<engine::RaycastHit, kProbeHits> hits;
    int count = engine::Physics::Raycast({p.x, p.y}, direction, hits, kProbeLength);
    for (int i = 0; i < count; ++i) {
        engine::Object o = hits[static_cast<size_t>(i)].object();
        auto other = o ? o.GetComponent<Item>() : engine::Ref<Item>{};
        if (!other || other == _item || !other->IsFree() || other->IsInShelf()) continue;
        // Only an item at rest: one in a finger or in flight is not shoved about.
        if (other->IsDown() || other->GetTypeObjectStatus() != TypeObjectStatus::Static) continue;
        engine::Vector3 at = other->transform().Position();
        float d = direction.x * (at.x - p.x);
        if (d <= 0 || d >= force * 0.5f) continue;
        other->MoveAside({at.x + direction.x * force, at.y + direction.y * force, 0}, kNudgeTime);
    }
}

void ItemDinamic::OnDisable() { StopDynamic(); }

void ItemDinamic::OnDestroy() { StopDynamic(); }

}  // namespace objects
