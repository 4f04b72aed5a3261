/*
 * Carries a character through being picked up, dragged and let go, and decides where it ends: in
 * the open shelf, on a seat, in a cell, on a skateboard or falling to the floor. Trigger contacts
 * only remember a nearby cell or board in _cell and _skateboard; OnUp makes the choice from them.
 * _typeStatus picks the body type and also gates the landing, the trigger exit and the per-frame
 * update. A fall borrows a floor from a shared pool, and each way out of the fall has to give it
 * back. Initialize must run first, since it subscribes to the drag and sets up the body and the
 * landing box.
 */
#include "objects/CharacterDrag.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "objects/Character.h"
#include "objects/CharactersStack.h"
#include "objects/Skateboard.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"
#include "world/Cell.h"
#include "world/FloorCollider.h"
#include "world/Level.h"
#include "world/ObjectLayer.h"
#include "world/SolidFloor.h"
#include "world/SolidFloorsController.h"

namespace objects {

ENGINE_REGISTER(CharacterDrag, "Sandbox.Gameplay.Characters.CharacterDrag") { t.Base<world::BaseInteractable>(); }

namespace {

engine::Vector2 Flat(engine::Vector3 v) { return {v.x, v.y}; }

bool IsOpenShelfBelow(engine::Transform transform) {
    auto shelf = shelf::BottomShelf::Instance();
    return shelf && shelf->IsOpened() && shelf::GameplayExtensions::IsOnBottomScreen(transform);
}

}  // namespace

void CharacterDrag::Initialize(engine::Ref<Character> character, engine::Ref<engine::Skeleton> skeletonAnimation,
                               engine::Ref<world::FloorCollider> floor, engine::Ref<engine::Collider> collider,
                               std::function<void(int)> onChangeLayer) {
    // A second call would subscribe OnDown and OnUp twice and create another landing box.
    if (_isInitialized) return;
    _isInitialized = true;
    _drag = Drag();
    _drag->OnDown().Add([this](world::ICustomDragHandler& handler) { OnDown(handler); }, this);
    _drag->OnUp().Add([this](world::ICustomDragHandler& handler) { OnUp(handler); }, this);
    _character = character;
    _dragSkeletonAnimation = skeletonAnimation;
    _floor = floor;
    _dragCollider = collider;
    _onChangeLayer = std::move(onChangeLayer);
    CalculateAndChangeLayer(transform().Position().y);

    _rigidbody = GetComponent<engine::Body>();
    if (!_rigidbody) _rigidbody = object().AddComponent<engine::Body>();
    _rigidbody->SetType(engine::BodyType::Static);
    _rigidbody->SetFreezeRotation(true);
    _rigidbody->SetGravityScale(character ? character->PhysicsGravityScale().value_or(kDefaultGravityScale) : kDefaultGravityScale);
    _rigidbody->SetContinuous(true);
    CalculateAndChangeLayer(transform().Position().y);

    // A negative index makes SitHeight fall back to kDefaultSitHeight.
    _ass = _dragSkeletonAnimation ? _dragSkeletonAnimation->FindBone("sit-skirt") : -1;
    // This first parent is where the character returns whenever it leaves a seat, cell or vehicle
    // or starts to fall.
    _parent = transform().Parent();

    // The character's own collider is a trigger; this box is the solid body that lands.
    _extraCollider = engine::Object::Create(kExtraColliderName, transform());
    _extraCollider.transform().SetLocalPosition({0, 0.5f, 0});
    _extraCollider.SetLayer(kExtraColliderLayer);
    _extraCollider.AddComponent<engine::BoxCollider>();
    // The box stays off except during a fall: CharacterFall turns it on, and OnLanded or EndFall
    // turns it off.
    _extraCollider.SetActive(false);
}

engine::Ref<Character> CharacterDrag::GetCharacter() const { return _character ? _character : GetComponent<Character>(); }

void CharacterDrag::Dispose() {
    if (!_drag) return;
    _drag->OnDown().RemoveAllOf(this);
    _drag->OnUp().RemoveAllOf(this);
}

// A running tween is killed here, and a floor borrowed in mid-fall goes back to the pool, which
// would otherwise stay one short.
void CharacterDrag::OnDestroy() {
    Dispose();
    _seq.Kill();
    ClearCurrentSolidFloor();
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
}

void CharacterDrag::CalculateAndChangeLayer(float positionY) { ChangeLayer(world::ObjectLayer::OrderFromHeight(positionY, 0)); }

// The wanted order first goes through CharactersStack, which may return another one, so callers
// must not assume they get the exact layer they asked for. The z position is set again on each
// call, which also undoes a z of 0 left by a tween or by MoveToShelf.
void CharacterDrag::ChangeLayer(int layer) {
    if (auto stack = CharactersStack::Instance()) layer = stack->GeLayers(layer, kLayerStep);
    // The character's own step may move the order on past one still held by a character out of
    // sight, and sets that order itself: setting the asked one here would undo it.
    if (_onChangeLayer) _onChangeLayer(layer);
    else SetLayer(layer);
    engine::Vector3 p = transform().Position();
    transform().SetPosition({p.x, p.y, kCharacterZ});
}

void CharacterDrag::SwitchStatus(TypeStatus status) {
    // The status is recorded even without a body, because the collision, trigger and update
    // handlers read it.
    _typeStatus = status;
    if (!_rigidbody) return;
    // The same three states as an item's: a dragged character moves as a kinematic body, so
    // its trigger meets the cells and the skateboard it is carried over.
    switch (status) {
        case TypeStatus::Static: _rigidbody->SetType(engine::BodyType::Static); break;
        case TypeStatus::Drag: _rigidbody->SetType(engine::BodyType::Kinematic); break;
        case TypeStatus::Dinamic: _rigidbody->SetType(engine::BodyType::Dynamic); break;
    }
}

// Undoes whatever state the character was in before the drag starts: a running placement tween, a
// borrowed floor, a fall, the shelf, a board, a cell or a seat. The status becomes Drag only near
// the end, once those are released.
void CharacterDrag::OnDown(world::ICustomDragHandler&) {
    if (_character) _character->TryHideBubble(false);
    // A placement tween still running would keep pulling the character to its old seat or cell
    // against the finger.
    _seq.Kill();
    engine::Ref<world::BaseInteractable> self(this);
    if (auto level = world::Level::Instance()) level->AddActiveItem(self);
    ClearCurrentSolidFloor();
    EndFall();
    _isDrag = true;
    SetIsInShelf(false);
    // Taken off the board, the rider leaves it, even when let go over it again.
    if (_skateboard && _skateboard->GetCharacterDrag() == engine::Ref<CharacterDrag>(this)) _skateboard->ReturnCharacter();
    // The cell lets go now; the trigger exit forgets it once the finger carries the character off.
    if (_cell) _cell->ClearCell(engine::Ref<CharacterDrag>(this));
    if (_parent) transform().SetParent(_parent, true);
    transform().SetEulerAngles({0, 0, 0});
    if (_character) _character->StopSitAnim();
    _isSeat = false;
    // The drag layer goes straight to the callback, past CharactersStack, so the stack does not
    // shift it.
    if (_onChangeLayer) _onChangeLayer(kDragLayer);
    if (_rigidbody) _rigidbody->SetType(engine::BodyType::Static);
    if (_character) _character->PlayDragAnim();
    SwitchStatus(TypeStatus::Drag);
    if (_character) _character->PlayTapSound();
}

// Caught in mid-fall, the fall ends without a landing: its solid box must not stay under a
// character that is carried, seated, put into a cell or taken into the shelf, and its hand items
// and hat take touches again.
void CharacterDrag::EndFall() {
    if (!_isFall) return;
    _isFall = false;
    if (_extraCollider) _extraCollider.SetActive(false);
    if (_character) {
        _character->SetHeldItemsKinematic(false);
        _character->SetActiveItem(true);
    }
}

// Tries the landing places in a fixed order: open shelf, seat, cell, skateboard, then a fall. A
// character let go over both a usable seat and a cell therefore sits on the seat. The first two
// branches return early and stop the drag animation themselves, in BackToShelf and PlaceOnSeat;
// the others reach the call at the end.
void CharacterDrag::OnUp(world::ICustomDragHandler& dragHandler) {
    if (IsOpenShelfBelow(transform())) {
        BackToShelf();
        return;
    }
    if (_character) _character->PlayDropSound();
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
    // Only the body turns static here. _typeStatus is still Drag until the chosen branch sets it
    // to Static or Dinamic.
    if (_rigidbody) _rigidbody->SetType(engine::BodyType::Static);
    _isDrag = false;
    // The seat is searched for afresh on each release, so an earlier seat cannot be reused by
    // mistake.
    FindSeat();

    if (_dragSeat && _dragSeat->CanSitDown(Flat(transform().Position())) && !IsSeatCrowded()) {
        PlaceOnSeat();
        return;
    }
    if (CanEnterCell()) {
        // The local copy keeps one and the same cell through all the steps below, even if a call
        // in between changes _cell.
        auto cell = _cell;
        if (cell->ProhibitCharacterFromTakingItems() && _character) _character->ThrowArms();
        ChangeToCellState(kPlaceTime, cell->IsS());
        cell->SetCharacter(engine::Ref<CharacterDrag>(this), kCellMass, false);
        cell->ThrowAwayCurrentItem();
    } else if (_skateboard && !_skateboard->GetCharacterDrag() && !IsYarlo()) {
        SetStatic();
        // The board keeps no rider across visits: the record leaves the last seat or cell for
        // the floor here, while the character still stands in its own room space.
        if (_character) _character->SaveLocalPosition();
        _skateboard->SetCharacter(engine::Ref<CharacterDrag>(this));
        // The rider is ordered one above the board: a board on layer 40 asks for layer 41.
        ChangeLayer(_skateboard->Layer() + 1);
        if (_character) _character->PlayIdleAnim();
    } else {
        // A cell that was touched but not entered is forgotten, so it does not count as the
        // character's cell during the fall.
        _cell = {};
        CharacterFall(dragHandler.LastInertia());
    }
    if (_character) _character->StopDragAnim();
}

engine::Bounds CharacterDrag::ColliderBounds() const {
    if (_dragCollider) return _dragCollider->GetBounds();
    engine::Bounds bounds;
    bounds.center = transform().Position();
    return bounds;
}

// Leaves in _dragSeat the sitting floor whose collider centre is nearest to the character's, among
// those its collider box overlaps, or nothing. With seats 0.4 and 0.7 away the first wins; on a
// tie the one met first stays. OnUp still has to check CanSitDown and IsSeatCrowded.
void CharacterDrag::FindSeat() {
    _dragSeat = {};
    if (IsYarlo() || !_dragCollider) return;
    // The drag has moved the transform, so physics must catch up before the overlap query, or it
    // would search around an outdated position.
    engine::Physics::SyncTransforms();
    engine::Bounds bounds = ColliderBounds();
    engine::Vector2 centre = Flat(bounds.center);
    engine::Ref<engine::Collider> nearest;
    float nearestDistance = 0;
    for (const auto& hit : engine::Physics::OverlapBoxAll(centre, Flat(bounds.Size()), 0)) {
        if (!hit || hit == _dragCollider) continue;
        auto seat = hit->GetComponent<world::FloorCollider>();
        if (!seat || !seat->IsSitting()) continue;
        engine::Vector2 c = Flat(hit->GetBounds().center);
        float distance = std::hypot(c.x - centre.x, c.y - centre.y);
        if (!nearest || distance < nearestDistance) {
            nearest = hit;
            nearestDistance = distance;
        }
    }
    if (!nearest) return;
    engine::Log::Message("Collision detected with: " + nearest->object().Name());
    _dragSeat = nearest->GetComponent<world::FloorCollider>();
}

// The test covers the character's own box, not the whole seat, so two characters can share a wide
// seat as long as their colliders do not overlap.
bool CharacterDrag::IsSeatCrowded() const {
    engine::Bounds bounds = ColliderBounds();
    for (const auto& hit : engine::Physics::OverlapBoxAll(Flat(bounds.center), Flat(bounds.Size()), 0)) {
        if (!hit || hit == _dragCollider) continue;
        if (!hit->GetComponent<Character>()) continue;
        engine::Log::Message("Collision detected with: " + hit->object().Name());
        return true;
    }
    return false;
}

// The cell must be free and open to characters, and its centre must lie strictly within
// TriggerDistance of a point kCellReachRaise above the character's origin. With offsets of 0.3 and
// 0.4 the distance is 0.5, so a trigger distance of 0.6 lets it in and 0.4 does not.
bool CharacterDrag::CanEnterCell() const {
    if (!_cell || IsYarlo() || !_cell->IsAvailableForCharacter() || _cell->GetCharacter()) return false;
    engine::Vector2 c = _cell->GetPosition();
    engine::Vector3 p = transform().Position();
    return std::hypot(c.x - p.x, c.y - (p.y + kCellReachRaise)) < _cell->TriggerDistance();
}

// Needs _dragSeat to be set, which OnUp has checked. The character keeps its sideways place on the
// seat and only eases down or up to sitting height.
void CharacterDrag::PlaceOnSeat() {
    if (_character) _character->PlaySeatSound();
    SetStatic();
    // AddSitAnim plays nothing unless _isSeat is already true.
    _isSeat = true;
    CalculateAndChangeLayer(transform().Position().y);
    if (_character) AddSitAnim(_character->CurentClothes());
    float h = SitHeight();
    transform().SetParent(_dragSeat->transform(), true);
    // Lowering the origin by the height of the sitting bone brings that bone to the seat's origin:
    // a bone at 1.2 gives a local y of -1.2.
    SetCharacterPositionAnim({transform().LocalPosition().x, -h}, {0, 0, 0}, kPlaceTime);
    // The saved offset is the local x, which the tween leaves as it is, so it can be stored before
    // the tween ends.
    if (_character) _character->SaveSeat(_dragSeat->IdForSave, transform().LocalPosition().x);
    if (_character) _character->StopDragAnim();
}

float CharacterDrag::SitHeight() const {
    if (!_dragSkeletonAnimation || _ass < 0) return kDefaultSitHeight;
    return _dragSkeletonAnimation->BonePosition(_ass).y;
}

bool CharacterDrag::IsYarlo() const { return _character && _character->GetTypeCharacter() == TypeCharacter::Yarlo; }

float CharacterDrag::SitPositionOffsetY() const {
    return _character && _character->GetTypeCharacter() == TypeCharacter::Mirsel ? 0.23f : 0.0f;
}

// Puts the character under _cell, sitting or standing, and moves it only if the cell attracts
// characters; otherwise it keeps the place where it was let go. The caller registers the character
// with the cell, as OnUp does with SetCharacter.
void CharacterDrag::ChangeToCellState(float timeAnim, bool isSit) {
    SetStatic();
    _isSeat = isSit;
    if (isSit) {
        if (_character) AddSitAnim(_character->CurentClothes());
    } else if (_character) {
        _character->PlayIdleAnim();
    }
    if (_cell) {
        transform().SetParent(_cell->transform(), true);
        if (_cell->AttractCharacterToCell()) {
            float y = SitPositionOffsetY() - SitHeight();
            // With a sitting height of 1.0, Mirsel ends at 0.23 - 1.0 = -0.77 when seated and at
            // -0.47 when standing; other characters get -1.0 in both cases.
            if (!isSit && _character && _character->GetTypeCharacter() == TypeCharacter::Mirsel) y += 0.3f;
            SetCharacterPositionAnim({0, y}, {0, 0, 0}, timeAnim);
        }
    }
    CalculateAndChangeLayer(transform().Position().y);
}

// Places the character at once, without a tween or a save. Without a seat it still becomes static
// and plays the sitting animation, but stays where it is.
void CharacterDrag::SeatOnStart(engine::Ref<world::FloorCollider> seat, float offsetX) {
    _dragSeat = seat;
    SetStatic();
    _isSeat = true;
    if (_character) AddSitAnim(_character->CurentClothes());
    if (!seat) return;
    float h = SitHeight();
    engine::Vector3 s = seat->transform().Position();
    // The sitting bone goes to the middle of the seat's height range: limits of 2 and 4 with a
    // sitting height of 1 put the origin at 3 - 1 = 2.
    transform().SetPosition({s.x + offsetX, (seat->GetMinHeigth() + seat->GetMaxHeigth()) * 0.5f - h, kCharacterZ});
    CalculateAndChangeLayer(transform().Position().y);
    // Under its seat, as a live seating leaves it: a seat that moves carries it along.
    transform().SetParent(seat->transform(), true);
}

void CharacterDrag::RemoveFromTransport() {
    if (_parent) transform().SetParent(_parent, true);
    if (_character) {
        _character->StopSitAnim();
        _character->PlayIdleAnim();
    }
    _cell = {};
    engine::Vector3 p = transform().Position();
    // The character steps down first, and the layer is then worked out from the lowered height, so
    // it sorts by where it now stands.
    transform().SetPosition({p.x, p.y - kLeaveVehicleDrop, p.z});
    CalculateAndChangeLayer(transform().Position().y);
}

// The shelf is tested here as well as in OnUp, because this overload can be called without a
// release. Otherwise the movement per frame becomes the direction of the push, scaled by the fixed
// time step.
void CharacterDrag::CharacterFall(engine::Vector2 distancePerFrame) {
    if (IsOpenShelfBelow(transform())) {
        BackToShelf();
        return;
    }
    CharacterFall(distancePerFrame, engine::Time::FixedDeltaTime() * kFallForceFactor);
}

// Starts the fall: the body turns dynamic, the solid box is switched on, and a pooled floor is
// laid at the height where the character should land. OnCollisionEnter ends it.
void CharacterDrag::CharacterFall(engine::Vector2 direction, float force) {
    if (_character) _character->SetHeldItemsKinematic(true);
    if (_parent) transform().SetParent(_parent, true);
    transform().SetEulerAngles({0, 0, 0});
    if (_character) {
        _character->StopSitAnim();
        _character->PlayFallAnim();
    }
    SwitchStatus(TypeStatus::Dinamic);
    if (_extraCollider) _extraCollider.SetActive(true);
    _isFall = true;
    if (_character) _character->SetActiveItem(false);
    _isSeat = false;
    // The push keeps the direction of the throw: a direction of (2, 1) with a force of 0.5 adds
    // (1, 0.5).
    if (_rigidbody) _rigidbody->AddForce({direction.x * force, direction.y * force}, engine::ForceMode::Force);

    // A floor left from an earlier fall goes back before another is borrowed, or its reference
    // would be overwritten and the pool would lose it.
    ClearCurrentSolidFloor();
    auto pool = world::SolidFloorsController::Instance();
    if (pool) _currentSolidFloor = pool->GetSolidFloor();
    engine::Vector3 p = transform().Position();
    if (_currentSolidFloor) {
        float floorY = _floor ? _floor->GetPositionY(p.y) : p.y;
        _currentSolidFloor->transform().SetPosition({p.x, floorY, 0});
        // The order comes from the landing height, not the current one, so the character is
        // already sorted for its final place while it falls. Without a pooled floor its own height
        // has to do, and only the lower border can end the fall.
        CalculateAndChangeLayer(floorY);
    } else {
        CalculateAndChangeLayer(p.y);
    }
}

void CharacterDrag::OnCollisionEnter(const engine::Collision& collision) {
    // Contacts outside a fall must not count as a landing, since OnLanded saves the position and
    // plays the fall sound.
    if (_typeStatus != TypeStatus::Dinamic) return;
    // Only the floor borrowed for this fall counts, so a floor laid for another character does not
    // stop this one.
    bool onFloor = _currentSolidFloor && collision.otherObject == _currentSolidFloor->object();
    if (onFloor || collision.OtherName() == kDownBorderName) OnLanded();
}

// Ends the fall in the reverse of CharacterFall: the held items and the box go back first, then
// the body stops, and the borrowed floor is returned last.
void CharacterDrag::OnLanded() {
    if (_character) {
        _character->SetHeldItemsKinematic(false);
        _character->PlayFallSound();
    }
    if (_extraCollider) _extraCollider.SetActive(false);
    _isFall = false;
    if (_character) {
        _character->SaveLocalPosition();
        _character->SetActiveItem(true);
    }
    if (_rigidbody) {
        // The speed is cleared while the body is still dynamic, so none is left over for the next
        // fall.
        _rigidbody->SetVelocity({0, 0});
        _rigidbody->SetType(engine::BodyType::Static);
    }
    SetStatic();
    if (_character) {
        _character->StopDragAnim();
        _character->PlayIdleAnim();
    }
    if (auto stack = CharactersStack::Instance(); stack && _character) stack->PlayHiAnim(_character);
    ClearCurrentSolidFloor();
}

// Only remembers what is touched; nothing is entered until OnUp. A newer cell replaces the older
// one, and cells that are not for sitting are ignored.
void CharacterDrag::OnTriggerEnter(const engine::Contact& contact) {
    if (IsYarlo() || !contact.otherObject) return;
    if (auto cell = contact.otherObject.GetComponent<world::Cell>(); cell && cell->IsSitting()) {
        _cell = cell;
    } else if (auto board = contact.otherObject.GetComponent<Skateboard>()) {
        _skateboard = board;
    }
}

void CharacterDrag::OnTriggerExit(const engine::Contact& contact) {
    if (IsYarlo() || !contact.otherObject) return;
    if (auto cell = contact.otherObject.GetComponent<world::Cell>(); cell && cell->IsSitting()) {
        // The cell is forgotten only while dragging. A character already placed is static and
        // keeps its cell, even if the placement tween or a moving cell ends the contact.
        if (_typeStatus == TypeStatus::Drag && cell == _cell) _cell = {};
    } else if (auto board = contact.otherObject.GetComponent<Skateboard>()) {
        // Only the rider gets off: another character crossing the board leaves it alone.
        if (board->GetCharacterDrag() == engine::Ref<CharacterDrag>(this)) board->ReturnCharacter();
        if (board == _skateboard) _skateboard = {};
    }
}

void CharacterDrag::Update() {
    // The borrowed floor follows the character sideways, so a thrown character still comes down on
    // it.
    if (_typeStatus == TypeStatus::Dinamic && _currentSolidFloor) _currentSolidFloor->UpdatePositionX(transform().Position().x);
}

engine::Task<> CharacterDrag::MoveToShelf() {
    engine::Ref<CharacterDrag> self(this);
    SetBlockInputPointer(false);
    engine::Vector3 p = transform().Position();
    transform().SetPosition({p.x, p.y, 0});
    SetStatic();
    // Cells, fall and floor are released before the trip, so nothing holds on to the character
    // while it moves.
    EndFall();
    ClearCurrentCell();
    ClearCurrentSolidFloor();
    if (_character) _character->StopSitAnim();
    engine::Vector3 target;
    if (auto camera = engine::Camera::Main())
        target = camera->ScreenToWorldPoint({engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f, 0});
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.Append(engine::Tweens::Move(transform(), {target.x, target.y, 0}, 0.5f).SetEase(engine::Ease::InOutQuad));
    _seq.AppendCallback([self] {
        if (self) self->ChangeLayer(kDragLayer);
    });
    _seq.Append(engine::Tweens::MoveY(transform(), -8.0f, 0.3f).SetEase(engine::Ease::InOutQuad));
    _seq.SetTarget(object());
    co_await engine::AwaitTween(_seq);
    Drag()->DragEnd(-1, true);
    BackToShelf();
    SetBlockInputPointer(true);
}

// Saves the character as being in the shelf, marks it so and hands it to the shelf. It also leaves
// the level's active items here, which is why the shelf branch of OnUp does not do that itself.
// OnDown clears the shelf mark on the next pick-up.
void CharacterDrag::ApplyToShelf() {
    if (_character) _character->SaveInShelf();
    SetStatic();
    SetIsInShelf(true);
    if (auto shelf = shelf::BottomShelf::Instance()) shelf->AddItem(engine::Ref<world::BaseInteractable>(this));
    if (_character) _character->PlayIdleAnim();
    SetBlockInputPointer(true);
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
}

void CharacterDrag::BackToShelf() {
    // The layer is set directly, past both the callback and CharactersStack.
    SetLayer(0);
    ClearCurrentCell();
    ApplyToShelf();
    if (_character) _character->StopDragAnim();
}

void CharacterDrag::SetStatic() { SwitchStatus(TypeStatus::Static); }

// The item is only tested for being there: a character without clothes gets no sitting animation.
// Callers set _isSeat before this call.
void CharacterDrag::AddSitAnim(engine::Ref<Item> item) {
    if (_isSeat && item && _character) _character->PlaySitAnim();
}

void CharacterDrag::PlaySkateboarding(float force) {
    if (_character) _character->PlaySkateboardingAnim(force);
}

void CharacterDrag::StopSkateboarding() {
    if (_character) _character->StopSkateboardingAnim();
}

// Tells the cell and forgets it at once, unlike OnDown, which keeps _cell until the trigger exit.
// A second call does nothing.
void CharacterDrag::ClearCurrentCell() {
    if (!_cell) return;
    _cell->ClearCell(engine::Ref<CharacterDrag>(this));
    _cell = {};
}

// Can be called at any time, as it does nothing without a borrowed floor. The reference is dropped
// even when the pool itself is gone.
void CharacterDrag::ClearCurrentSolidFloor() {
    if (!_currentSolidFloor) return;
    if (auto pool = world::SolidFloorsController::Instance()) pool->ReturnSolidFloor(_currentSolidFloor);
    _currentSolidFloor = {};
}

// Replaces a running placement. Both tweens start at time 0, so the move and the turn end
// together; only the z part of the rotation is used, and the local z ends at 0.
void CharacterDrag::SetCharacterPositionAnim(engine::Vector2 position, engine::Vector3 rotation, float timeAnim) {
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.Insert(0, engine::Tweens::MoveLocal(transform(), {position.x, position.y, 0}, timeAnim));
    _seq.Insert(0, engine::Tweens::RotateLocal(transform(), rotation.z, timeAnim));
    _seq.SetTarget(object());
}

}  // namespace objects
