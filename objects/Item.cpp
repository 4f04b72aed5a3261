/*
 * Carries an item through being held, dropped, thrown, stacked, worn, put in a cell or shelf, and
 * respawned. Initialize gathers the parts and hooks up the drag handler. OnDown frees the item
 * from its holder, trigger contacts during the drag note the character, cells and connector it
 * touches, and OnUp picks one destination from them. ThrowAway takes it out of a holder again and
 * ends in StartDinamic. Code that settles the item calls StopPendingMoves first, as a waiting
 * throw, respawn or nudge would otherwise carry it off later.
 */
#include "objects/Item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "objects/Character.h"
#include "objects/ItemDinamic.h"
#include "objects/ItemConnector.h"
#include "objects/ItemHat.h"
#include "objects/ItemSave.h"
#include "objects/ItemSounds.h"
#include "objects/ItemVisualChoice.h"
#include "shelf/BottomShelf.h"
#include "shelf/GameplayExtensions.h"
#include "world/Cell.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenAwait.h"
#include "engine/tween/Tweens.h"
#include "shelf/TransportInShelf.h"
#include "world/ItemController.h"
#include "world/Level.h"
#include "world/PoofEffect.h"
#include "world/ObjectLayer.h"

namespace objects {

ENGINE_REGISTER(Item, "Sandbox.Gameplay.Items.Item") {
    t.Base<world::BaseInteractable>();
    t.Field("IsShelfItem", &Item::IsShelfItem);
    t.Field("_sortingOrder", &Item::_sortingOrder);
    t.Field("_sortingOrderDrag", &Item::_sortingOrderDrag);
    t.Field("_shelfLayer", &Item::_shelfLayer);
    t.Field("_typeColor", &Item::_typeColor);
    t.Field("_typeShape", &Item::_typeShape);
    t.Field("_typeTag", &Item::_typeTag);
    t.Field("_typeTags", &Item::_typeTags);
    t.Field("_mass", &Item::_mass);
    t.Field("_isRespawn", &Item::_isRespawn);
    t.Field("_useCustomRespawnLogic", &Item::_useCustomRespawnLogic);
    t.Field("_hasCustomScale", &Item::_hasCustomScale);
    t.Field("_size", &Item::_size);
    t.Field("_id", &Item::_id);
    t.Field("_physicsSettings", &Item::_physicsSettings);
    t.Field("_itemConnector", &Item::_itemConnector);
    t.Field("_currentClothes", &Item::_currentClothes);
    t.Field("_pointForLeftArm", &Item::_pointForLeftArm);
    t.Field("_pointForRightArm", &Item::_pointForRightArm);
    t.Field("_foodColor", &Item::_foodColor);
    t.Field("_extraLayer", &Item::_extraLayer);
}

// The flag alone does not settle it: OnDown lets go of the character without clearing
// _inCharacter, and a character may refuse the item. So the character is asked whether it has the
// item.
bool Item::InCharacter() const {
    return _inCharacter && _character && _character->HasItem(engine::Ref<Item>(const_cast<Item*>(this)));
}

TypePreferredItem Item::GetPreferredItem(TypeCharacter typeCharacter) const {
    auto table = GetComponent<ItemStatusForCharacters>();
    return table ? table->GetPreferredItem(typeCharacter) : TypePreferredItem::None;
}

namespace {

engine::Vector2 LocalXY(engine::Transform point) {
    if (!point) return {0, 0};
    engine::Vector3 local = point.LocalPosition();
    return {local.x, local.y};
}

}  // namespace

// A missing arm point gives zero for both position and rotation, so callers need no test of their
// own.
engine::Vector2 Item::GetPointForLeftArm() const { return LocalXY(_pointForLeftArm); }
engine::Vector2 Item::GetPointForRightArm() const { return LocalXY(_pointForRightArm); }
float Item::GetLeftArmRotation() const { return _pointForLeftArm ? _pointForLeftArm.EulerAngles().z : 0.0f; }
float Item::GetRightArmRotation() const { return _pointForRightArm ? _pointForRightArm.EulerAngles().z : 0.0f; }

engine::Vector2 Item::GetPointForHat() const {
    auto hat = GetComponent<ItemHat>();
    return hat ? hat->GetPointForHat() : engine::Vector2{0, 0};
}

// Runs once: a later call returns at once, whatever initConnector says. Start passes false and
// sets the connector up in its own step, while the late calls from OnDown, StartDinamic and the
// throw routine pass true.
void Item::Initialize(bool initConnector) {
    if (_isInitialized) return;
    _isInitialized = true;
    _drag = Drag();
    _drag->OnDown().Add([this](world::ICustomDragHandler&) { OnDown(); }, this);
    _drag->OnUp().Add([this](world::ICustomDragHandler& handler) { OnUp(handler); }, this);
    // This parent is where the item returns when it leaves a character, a cell or a stack. The
    // level's item parent is preferred, and the present parent serves when there is none.
    if (!_parent) {
        auto level = world::Level::Instance();
        _parent = level && level->ItemParent() ? level->ItemParent() : transform().Parent();
    }
    _collider = GetComponent<engine::Collider>();
    if (!_collider) _collider = object().AddComponent<engine::BoxCollider>();
    _rigidbody = GetComponent<engine::Body>();
    if (!_rigidbody) _rigidbody = object().AddComponent<engine::Body>();
    _rigidbody->SetFreezeRotation(true);
    // The status is shared with ItemDinamic, so the item and its flight code see the same state.
    _status = std::make_shared<ItemStatus>(_rigidbody, _collider);
    _status->Switch(TypeObjectStatus::Static);
    _itemSounds = GetComponent<ItemSounds>();
    _renderer = GetComponent<engine::SpriteRenderer>();
    if (!_renderer) _renderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    _itemVisual = ChooseItemVisual(object());
    // Passes the visual's orders on to the item's own listeners. It is hooked up before
    // CalculateLayer below, so the first order is heard too.
    _itemVisual->OnChangeLayer().Add([this](int layer) { _onChangeLayer.Invoke(layer); });
    SetIsInShelf(_isInShelf);
    CalculateLayer();
    // Compares the squared length, so a size shorter than 0.00001 counts as unset and is taken
    // from the sprite; a size given in the data is kept.
    if (_size.x * _size.x + _size.y * _size.y < 1e-10f) {
        if (auto sprite = GetSprite()) _size = {sprite->GetRect().width, sprite->GetRect().height};
    }
    _dinamic = GetComponent<ItemDinamic>();
    if (!_dinamic) _dinamic = object().AddComponent<ItemDinamic>();
    _dinamic->Initialize(_status, _itemSounds, _rigidbody, _physicsSettings.Get(), engine::Ref<Item>(this));
    if (_itemSounds) _itemSounds->Initialize();
    if (initConnector && _itemConnector) _itemConnector->Initialize(engine::Ref<Item>(this));
    _itemSave = object().AddComponent<ItemSave>();
}

void Item::InitializeConnector() {
    if (_isInitializedConnector) return;
    _isInitializedConnector = true;
    if (_itemConnector) _itemConnector->Initialize(engine::Ref<Item>(this));
}

void Item::InitializeItemSave(int id, engine::Ref<world::Level> level) {
    if (_itemSave) _itemSave->Initialize(id, engine::Ref<Item>(this), level);
}

// INT_MIN stands for no record to erase.
void Item::RemoveFromSave() {
    if (IdSaveForRemowe == INT_MIN) return;
    ItemSave::ItemDataTable()->erase(IdSaveForRemowe);
}

engine::Ref<ItemSave> Item::GetItemSave() {
    if (!_itemSave) _itemSave = object().AddComponent<ItemSave>();
    return _itemSave;
}

bool Item::IsSaveInitialized() const { return _itemSave && _itemSave->IsInit(); }

void Item::Start() {
    Initialize(false);
    InitializeConnector();
    if (auto shelf = shelf::BottomShelf::Instance()) shelf->InitItemInScene(engine::Ref<Item>(this));
}

// Stopping the moves also tells the stack below to let go. The drag handlers capture this object
// and have to be removed before it is gone.
void Item::OnDestroy() {
    StopPendingMoves();
    _seq.Kill();
    if (_drag) {
        _drag->OnDown().RemoveAllOf(this);
        _drag->OnUp().RemoveAllOf(this);
    }
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
}

// The event comes first, so listeners hear of the respawn even when the item is about to be
// destroyed. With custom logic on, bringing the item back is left to them.
void Item::Respawn(float, float) {
    _onRespawnItem.Invoke();
    if (!_isRespawn) {
        engine::Object::Destroy(object());
        return;
    }
    if (_useCustomRespawnLogic) return;
    ForcedRespawn();
}

void Item::ForcedRespawn() {
    engine::Routines::Stop(_respawn);
    _respawn = engine::Routines::Start(this, RespawnRoutine());
}

// The item moves to a random spot at once but stays at scale 0 for 3 seconds. It then grows over
// 0.3 seconds and is dropped after 0.5, when it has its full size. With a level length of 20, x
// falls between -20 and 20 and y between -5 and 5.
engine::Routine Item::RespawnRoutine() {
    auto level = world::Level::Instance();
    if (level && level->ItemParent()) transform().SetParent(level->ItemParent(), true);
    float length = level ? level->Length() : 0.0f;
    transform().SetLocalPosition({engine::Random::Range(-length, length), engine::Random::Range(-5.0f, 5.0f), 0});
    transform().SetLocalScale({0, 0, 0});
    co_await engine::Delay(3.0f);
    engine::Tweens::Scale(transform(), engine::Vector3{1, 1, 1}, 0.3f).SetTarget(object());
    if (auto controller = world::ItemController::Instance()) {
        if (auto poof = controller->GetPoofEffect()) {
            engine::Vector3 p = transform().LocalPosition();
            poof->transform().SetLocalPosition({p.x, p.y - 3.2f, p.z});
        }
    }
    co_await engine::Delay(0.5f);
    // The handle is cleared before the throw, so a StopPendingMoves reached from a throw listener
    // does not stop the routine that is still running.
    _respawn = {};
    ThrowAway(0, TypeForceDirection::Random, true);
    SwitchCollider(true);
    SetBlockInputPointer(true);
}

// Cancels whatever could still move the item: a waiting throw, a respawn, a nudge or a flight. It
// also takes the item off the stack it stands on, so it has to run before a new holder is given
// the item, not after.
void Item::StopPendingMoves() {
    ThrowAwayStopCor();
    engine::Routines::Stop(_respawn);
    _respawn = {};
    _nudge.Kill();
    _nudge = {};
    StopDynamic();
    // An item stopped in flight must not keep the Dinamic status, because ThrowAwayRoutine waits
    // for Static. A Drag status is left alone.
    if (GetTypeObjectStatus() == TypeObjectStatus::Dinamic) _status->Switch(TypeObjectStatus::Static);
    LeaveStack();
}

void Item::StopDynamic() {
    if (_dinamic) _dinamic->StopDynamic();
}

void Item::MoveAside(engine::Vector3 to, float duration) {
    // A nudge stops at the room's side wall: pushed into it, the item is out of every finger's reach.
    if (auto level = world::Level::Instance(); level && level->Length() > 0) {
        float half = _collider ? _collider->GetBounds().extents.x : 0.0f;
        float room = level->transform().Position().x;
        // The item's half width is taken off so that its edge stops at the wall. With the room at
        // x 10, length 20 and half width 1, the limit is 19 and x stays within -9 and 29. The
        // maximum with 0 keeps the clamp's bounds in order for an item wider than the room.
        float limit = std::max(0.0f, level->Length() - half);
        to.x = std::clamp(to.x, room - limit, room + limit);
    }
    _nudge.Kill();
    // The tween may finish after the item is gone, so its callback holds a reference it can test.
    engine::Ref<Item> self(this);
    // In the room's own space: the room may scroll on meanwhile, and the item goes with it.
    engine::Transform parent = transform().Parent();
    engine::Vector3 local = parent ? parent.InverseTransformPoint(to) : to;
    _nudge = engine::Tweens::MoveLocal(transform(), local, duration).OnComplete([self] {
        if (!self) return;
        self->_nudge = {};
        // A throw with force 0 lets the item fall from where the nudge left it.
        self->ThrowAway(0, TypeForceDirection::Random, false);
    });
}

// The link is copied and cleared first, so a call that comes back to this item finds it already
// off the stack. _itemConnectorParent may also be a connector that was merely hovered over, so it
// is told to let go only if it really holds this item.
void Item::LeaveStack() {
    engine::Ref<ItemConnector> lower = _itemConnectorParent;
    _itemConnectorParent = {};
    _atAnotherItem = false;
    if (!lower || lower->AttachedItem() != engine::Ref<Item>(this)) return;
    // A stack that dies as a whole has nothing left to tell.
    if (lower->object().IsDestroying()) return;
    lower->RemoveItem(false);
    // The parent is changed only while the item still hangs under that connector; if another
    // holder has taken it over, its place is kept.
    if (_parent && transform().Parent() == lower->transform() && !object().IsDestroying()) transform().SetParent(_parent, true);
}

// This and ActivateStatic change the body alone; _status keeps its value.
void Item::ActivateKinematic() {
    if (_rigidbody) _rigidbody->SetType(engine::BodyType::Kinematic);
}

void Item::ActivateStatic() {
    if (_rigidbody) _rigidbody->SetType(engine::BodyType::Static);
}

// Without a character to take it, the item is thrown aside with a small force instead. With one,
// it is brought to rest before SetItem, so that a throw the character starts in reply is not
// cancelled here.
void Item::AttachToCharacter() {
    if (!_character) {
        if (_itemSounds) _itemSounds->PlayThrow();
        ThrowAway(0.3f, TypeForceDirection::Random, true);
        return;
    }
    if (_itemSounds) _itemSounds->PlayDrop();
    StopPendingMoves();
    if (_status) _status->Switch(TypeObjectStatus::Static);
    _character->SetItem(engine::Ref<Item>(this), false);
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
}

// Both tweens are inserted at time 0 and so run together. An earlier sequence is killed first, or
// the two would pull the item to different places. Only the z part of the rotation is used.
void Item::SetItemPositionAnim(engine::Vector2 position, engine::Vector3 rotation, float timeAnim) {
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.Insert(0, engine::Tweens::MoveLocal(transform(), {position.x, position.y, 0}, timeAnim));
    _seq.Insert(0, engine::Tweens::RotateLocal(transform(), rotation.z, timeAnim));
    _seq.SetTarget(object());
}

void Item::SetSkin(std::shared_ptr<engine::Sprite> sprite) {
    auto renderer = _renderer ? _renderer : GetComponent<engine::SpriteRenderer>();
    // Stacked items stand on top of the new picture.
    if (_itemConnector && sprite) _itemConnector->transform().SetLocalPosition({0, sprite->GetRect().height / 100.0f, 0});
    if (!renderer) {
        engine::Log::Error("THERE is NO SpriteRenderer");
        return;
    }
    renderer->SetSprite(std::move(sprite));
}

// Listeners should hear one event for one change. With a visual, its own event is forwarded by the
// handler from Initialize, hence the early return; without one, the event is raised here.
void Item::ChangeLayer(int layer) {
    SetLayer(layer);
    if (_itemVisual) {
        _itemVisual->ChangeLayer(VisualLayer(*_itemVisual, layer));
        return;
    }
    if (_renderer) _renderer->SetSortingOrder(layer);
    _onChangeLayer.Invoke(layer);
}

void Item::CalculateLayer() { CalculateLayer(transform().Position().y); }

void Item::CalculateLayer(float worldY) { ChangeLayer(world::ObjectLayer::OrderFromHeight(worldY, _sortingOrder)); }

std::shared_ptr<engine::Sprite> Item::GetSprite() const {
    auto renderer = _renderer ? _renderer : GetComponent<engine::SpriteRenderer>();
    return renderer ? renderer->GetSprite() : nullptr;
}

void Item::SwitchCollider(bool isActive) {
    if (_collider) _collider->SetEnabled(isActive);
}

// The connector is blocked as well, and CanConnectToParent then refuses to stack another item on
// this one.
void Item::SetCell(engine::Ref<world::Cell> cell) {
    _cell = cell;
    if (_itemConnector) _itemConnector->SetIsBlock(true);
}

// Gives the cell in range whose position is nearest on the plane: of two at distances 3 and 1.5,
// the second. On a tie the one entered first stays. Without a current _cell the answer is empty,
// even if the list is not.
engine::Ref<world::Cell> Item::GetValidClosestCell() const {
    if (_validCellsInRange.empty() || !_cell) return {};
    engine::Vector3 p = transform().Position();
    engine::Ref<world::Cell> best;
    float bestDistance = 0;
    for (const auto& cell : _validCellsInRange) {
        if (!cell) continue;
        engine::Vector2 c = cell->GetPosition();
        float distance = std::hypot(c.x - p.x, c.y - p.y);
        if (!best || distance < bestDistance) {
            best = cell;
            bestDistance = distance;
        }
    }
    return best;
}

// The list holds a tag once, so adding it again changes nothing.
void Item::AddTag(world::TypeTag tag) {
    if (std::find(_typeTags.begin(), _typeTags.end(), tag) == _typeTags.end()) _typeTags.push_back(tag);
}

void Item::RemoveTag(world::TypeTag tag) {
    if (_typeTag == tag) _typeTag = world::TypeTag::None;
    std::erase(_typeTags, tag);
}

void Item::ClearTags() {
    _typeTags.clear();
    _typeTag = world::TypeTag::None;
}

// Looks in the list alone; the single _typeTag is not considered, although RemoveTag and ClearTags
// reset both.
bool Item::CheckTypeTag(world::TypeTag typeTag) const {
    return std::find(_typeTags.begin(), _typeTags.end(), typeTag) != _typeTags.end();
}

// Frees the item from its holders in a fixed order: the stack below, pending moves, the character,
// then the cell. The Drag status and the down event come last, so listeners such as Clothes see an
// item that is already free and under its usual parent.
void Item::OnDown() {
    world::Level::OnTapItem();
    _seq.Kill();
    _isDown = true;
    SetIsInShelf(false);
    _atAnotherItem = false;
    // The stack below lets go; an item with its own connector is thrown out of it, and the
    // steps below stop that throw again.
    if (auto lower = _itemConnectorParent) {
        if (lower->AttachedItem() == engine::Ref<Item>(this)) lower->RemoveItem(static_cast<bool>(_itemConnector));
        _itemConnectorParent = {};
    }
    if (_itemConnector) _itemConnector->EnableCollider(false);
    // Whatever was about to carry the item off must not take it from the finger.
    StopPendingMoves();
    if (!_rigidbody) Initialize(true);
    if (_itemSounds) _itemSounds->PlayGrab();
    // The parent goes first, because the rotation and scale set next would otherwise be disturbed
    // by the change of parent.
    if (_parent) transform().SetParent(_parent, true);
    transform().SetEulerAngles({0, 0, 0});
    // An item with its own scale, or one that has just come from the shelf, keeps the scale it
    // has. OnUp clears FromShelf when the item is released away from the shelf.
    if (!_hasCustomScale && !FromShelf) transform().SetLocalScale({1, 1, 1});
    if (_character) {
        engine::Log::Message("Item: On down. Clear character");
        _character->GetItem(engine::Ref<Item>(this));
        _character->RemoveFromArea(engine::Ref<Item>(this));
        _character = {};
    }
    ChangeLayer(_sortingOrderDrag);
    StopDynamic();
    if (auto level = world::Level::Instance()) level->AddActiveItem(engine::Ref<world::BaseInteractable>(this));
    if (_cell) _cell->ClearCell(engine::Ref<Item>(this));
    // OnTriggerEnter notes characters, cells and connectors only under this status.
    _status->Switch(TypeObjectStatus::Drag);
    _onDownItem.Invoke(*this);
}

// The destinations are tried in order: open shelf, fast throw, character, cell, stack, plain fall.
// The first that fits ends the method, so the order decides between overlapping targets; over the
// open shelf even a fast flick puts the item away.
void Item::OnUp(world::ICustomDragHandler& dragHandler) {
    _onUpItem.Invoke(*this);
    // Lets TryCatchBy hand the flying item to a character. ThrowAway turns it off again, so an
    // item that was thrown out is not caught straight away.
    _autoGiveCharacter = true;
    _isDown = false;
    if (_itemConnector) {
        _itemConnector->EnableCollider(true);
        _itemConnector->SetIsBlock(false);
    }
    // The connector hovered last counts for this release only; a stale one would later be told
    // to let go of an item that is not this one.
    engine::Ref<ItemConnector> hovered = _itemConnectorParent;
    _itemConnectorParent = {};
    auto shelf = shelf::BottomShelf::Instance();
    if (shelf && shelf->IsOpened() && shelf::GameplayExtensions::IsOnBottomScreen(transform())) {
        ApplyToShelf();
        return;
    }
    FromShelf = false;
    // The cell touched last is replaced by the nearest one that accepted the item, or by none.
    _cell = GetValidClosestCell();
    engine::Vector2 inertia = dragHandler.LastInertia();
    // Turns the inertia into distance per physics step: (30, 40) has length 50, and with a step of
    // 0.02 the speed is 1.
    float speed = std::hypot(inertia.x, inertia.y) * engine::Time::FixedDeltaTime();
    if (speed > kThrowSpeed) {
        HandleItemThrow(inertia);
        return;
    }
    if (IsCharacterValid()) {
        HandleCharacterInteraction();
        return;
    }
    if (_cell && _cell->CheckItem(engine::Ref<Item>(this))) {
        PlaceItemInCell();
        return;
    }
    if (CanConnectToParent(hovered)) {
        HandleParentConnectorInteraction(hovered);
        return;
    }
    HandleItemFall(inertia);
}

// An item without a connector cannot be stacked, and neither can one dropped on a blocked
// connector or on its own. Both stacks count towards the height limit, since the dropped item
// brings along what stands on it.
bool Item::CanConnectToParent(engine::Ref<ItemConnector> hovered) const {
    if (!_itemConnector || !hovered || hovered->IsBlock() || hovered == _itemConnector) return false;
    // A connector that already carries an item takes no second one.
    if (hovered->AttachedItem()) return false;
    engine::Ref<Item> owner = hovered->MainItem();
    if (!owner || owner.Id() == Id()) return false;
    // The whole chain above this item is looked at: dropping a stack onto any of its own items
    // would close a loop.
    if (_itemConnector->IsInChainAbove(owner)) return false;
    return hovered->ItemsHeight() + _itemConnector->ItemsHeight() <= ItemConnector::kMaxStackHeight;
}

void Item::HandleParentConnectorInteraction(engine::Ref<ItemConnector> hovered) {
    engine::Log::Message("LLLLL ITEM CONNECTOR " + object().Name());
    // Must come before SetItem: it also runs LeaveStack, which would undo the new link if it came
    // after.
    StopPendingMoves();
    hovered->SetItem(engine::Ref<Item>(this), _itemConnector, false);
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
    if (_itemConnector) _itemConnector->SetIsBlock(false);
    _status->Switch(TypeObjectStatus::Static);
}

// When a cell and a character are both in reach, the character gets the item only if it is drawn
// in front of the cell. Cell 1200 against character 1235 goes to the character; equal orders go to
// the cell.
bool Item::IsCharacterValid() const {
    if (!_character || _character->IsInShelf() || _character->IsFall()) return false;
    return !_cell || _cell->GetLayer() < _character->Layer();
}

// The character and cell are forgotten so that the throw starts without a target. TryCatchBy
// refuses an item that still has a character, so a catch in flight depends on this.
void Item::HandleItemThrow(engine::Vector2 inertia) {
    if (_itemSounds) _itemSounds->PlayThrow();
    StartDinamic(inertia, true);
    if (_character) _character->RemoveFromArea(engine::Ref<Item>(this));
    _character = {};
    _cell = {};
}

void Item::HandleCharacterInteraction() {
    StopPendingMoves();
    _cell = {};
    if (_itemSounds) _itemSounds->PlayDrop();
    // At rest before the character reacts: the throw-out of an item it refuses must fly on.
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
    // Whatever stands on the item is thrown off before the character takes it, and the blocked
    // connector keeps new items from being stacked on it until OnUp unblocks it.
    if (_itemConnector) {
        _itemConnector->RemoveItem(true);
        _itemConnector->SetIsBlock(true);
    }
    _status->Switch(TypeObjectStatus::Static);
    _character->SetItem(engine::Ref<Item>(this), false);
    _onSetArm.Invoke();
    // Set even when the character has refused the item; InCharacter asks the character as well for
    // that reason.
    _inCharacter = true;
}

// Needs a _cell that has accepted the item, which OnUp has checked. Pending moves are stopped
// before SetItem, so an old throw cannot pull the item out of its new place.
void Item::PlaceItemInCell() {
    auto current = _cell->GetItem();
    engine::Log::Message("LLLLL ITEM CELL " + object().Name() + " " + (current ? current->object().Name() : std::string("null")));
    if (_character) _character->RemoveFromArea(engine::Ref<Item>(this));
    StopPendingMoves();
    _cell->SetItem(engine::Ref<Item>(this), false, true);
    if (_itemSounds) _itemSounds->PlaySetInCell(_cell->GetTypeTag());
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
    // A cell that does not divide items takes the stack whole; in other cells what stands on the
    // item is thrown off and the connector is blocked.
    if (_itemConnector && !_cell->DontDivideItem()) {
        _itemConnector->RemoveItem(true);
        _itemConnector->SetIsBlock(true);
    }
    _status->Switch(TypeObjectStatus::Static);
}

// With a stacking point or without one, a dropped item falls like every other.
void Item::HandleItemFall(engine::Vector2 inertia) {
    if (_itemSounds) _itemSounds->PlayDrop();
    StartDinamic(inertia, true);
}

// May be called before Start, so the missing parts are created first.
void Item::StartDinamic(engine::Vector2 inertia, bool moveOtherItems) {
    if (!_dinamic) Initialize(true);
    _dinamic->StartDinamic(inertia, moveOtherItems);
}

// Files the item in the shelf at once, without an animation. It is reached from a release over the
// open shelf and from the end of MoveToShelfAsync. Pending moves stop first, so nothing carries
// the item out of the shelf again.
void Item::ApplyToShelf() {
    engine::Ref<Item> self(this);
    StopPendingMoves();
    // What stands on the item is thrown off: it would vanish into the shelf without a slot.
    if (_itemConnector) _itemConnector->RemoveItem(true);
    if (_character) {
        _character->RemoveFromArea(self);
        _character = {};
    }
    if (auto shelf = shelf::BottomShelf::Instance()) shelf->AddItem(engine::Ref<world::BaseInteractable>(this));
    // Only the cell that holds this item lets go of it.
    if (_cell) {
        _cell->ClearCell(self);
        _cell = {};
    }
    SetBlockInputPointer(true);
    if (_status) _status->Switch(TypeObjectStatus::Static);
    SetIsInShelf(true);
    GetItemSave()->SaveInShelf();
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
}

// Sends the item to the shelf by itself: to the middle of the screen in 0.5 seconds, then down to
// y -8 in 0.3, and then into ApplyToShelf. The holders let go before the move starts. The input
// flag is false during the move and true again at the end.
engine::Task<> Item::MoveToShelfAsync() {
    engine::Ref<Item> self(this);
    SetBlockInputPointer(false);
    StopPendingMoves();
    if (_character) {
        _character->GetItem(self);
        _character->RemoveFromArea(self);
        _character = {};
    }
    if (_cell) {
        _cell->ClearCell(self);
        _cell = {};
    }
    if (_itemConnector) {
        _itemConnector->RemoveItem(true);
        _itemConnector->EnableCollider(true);
    }
    if (_parent) transform().SetParent(_parent, true);
    transform().SetEulerAngles({0, 0, 0});
    if (_status) _status->Switch(TypeObjectStatus::Static);
    // Saved before the animation starts, so the record already says shelf while the item is still
    // on its way.
    GetItemSave()->SaveInShelf();
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
    engine::Vector3 target;
    if (auto camera = engine::Camera::Main())
        target = camera->ScreenToWorldPoint({engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f, 0});
    if (auto vehicle = GetComponent<shelf::TransportInShelf>()) vehicle->SetDefaultPosition();
    _seq.Kill();
    _seq = engine::Tweens::CreateSequence();
    _seq.Append(engine::Tweens::Move(transform(), {target.x, target.y, 0}, 0.5f).SetEase(engine::Ease::InOutQuad));
    // The drag order is set between the two moves, so the item has it on the way down.
    _seq.AppendCallback([self] {
        if (self) self->ChangeLayer(self->_sortingOrderDrag);
    });
    _seq.Append(engine::Tweens::MoveY(transform(), -8.0f, 0.3f).SetEase(engine::Ease::InOutQuad));
    _seq.SetTarget(object());
    co_await engine::AwaitTween(_seq);
    Drag()->DragEnd(-1, true);
    ApplyToShelf();
    SetBlockInputPointer(true);
}

// The event and LeaveStack come first, so the old holder has let go before the item changes
// parent. The flight itself starts in a routine, because the status may not be Static yet.
void Item::ThrowAway(float force, TypeForceDirection direction, bool moveOtherItems) {
    _seq.Kill();
    engine::Log::Message("Item: Throw away");
    _onThrowAway.Invoke();
    LeaveStack();
    _autoGiveCharacter = false;
    // Gives the sideways sign, drawn at random unless a side is asked for. Force 0.3 to the left
    // becomes (-0.3, 0.3), so the upward part equals the sideways one.
    float side = direction == TypeForceDirection::Left ? -1.0f : direction == TypeForceDirection::Right ? 1.0f : engine::Random::Sign();
    if (_parent) transform().SetParent(_parent, true);
    transform().SetEulerAngles({0, 0, 0});
    // Thrown out of a cell or off a stack, the item no longer stands there: until it lands its
    // record puts it where it left, or a re-entry would give the holder two items by record.
    if (IsSaveInitialized()) {
        TypeSaveState state = ItemSave::GetItemData(_itemSave->Id()).TypeState;
        if (state == TypeSaveState::Cell || state == TypeSaveState::Connecting) _itemSave->SaveLocalPosition(transform().LocalPosition());
    }
    if (!object().ActiveSelf()) object().SetActive(true);
    // A second throw replaces one that is still waiting, so the item is launched once.
    engine::Routines::Stop(_throwAway);
    _throwAway = engine::Routines::Start(this, ThrowAwayRoutine({side * force, force}, moveOtherItems));
}

// Waits frame by frame until the status is Static, then launches. Picking the item up in the
// meantime stops the routine through StopPendingMoves.
engine::Routine Item::ThrowAwayRoutine(engine::Vector2 force, bool moveOtherItems) {
    if (!_rigidbody) Initialize(true);
    while (_status->GetTypeObjectStatus() != TypeObjectStatus::Static) co_await engine::NextFrame();
    if (_parent) transform().SetParent(_parent, true);
    // The cells noted at the old place are dropped, or a later release could put the item back
    // there from afar.
    _validCellsInRange.clear();
    _character = {};
    _cell = {};
    // Cleared before the launch, so that a stop reached from StartDinamic does not end the routine
    // while it is running.
    _throwAway = {};
    StartDinamic(force, moveOtherItems);
}

void Item::ThrowAwayStopCor() {
    engine::Routines::Stop(_throwAway);
    _throwAway = {};
}

// Narrower than StopPendingMoves: a respawn, a nudge and the stack are left alone. The status
// becomes Static whatever it was, even during a drag.
void Item::StopThrowAway() {
    ThrowAwayStopCor();
    StopDynamic();
    if (_status) _status->Switch(TypeObjectStatus::Static);
}

// The catch is tried first because it concerns an item in flight; the rest applies to an item held
// by the finger. A character takes precedence over cells: once one is noted, the current cell is
// told that the item has left, and new cells are not told that it has entered.
void Item::OnTriggerEnter(const engine::Contact& contact) {
    engine::Object other = contact.otherObject;
    if (auto character = other.GetComponent<Character>(); character && TryCatchBy(character)) return;
    if (!_isDown || GetTypeObjectStatus() != TypeObjectStatus::Drag) return;
    if (auto character = other.GetComponent<Character>()) {
        if (!_character && !character->IsFall()) {
            _character = character;
            character->SetInArea(engine::Ref<Item>(this));
            if (_cell) _cell->ExitObject();
        }
        return;
    }
    if (auto cell = other.GetComponent<world::Cell>()) {
        // An occupied cell that does not allow replacing is passed over completely.
        if (cell->GetItem() && cell->IsOffReplace()) return;
        if (std::find(_validCellsInRange.begin(), _validCellsInRange.end(), cell) == _validCellsInRange.end() &&
            cell->CheckItem(engine::Ref<Item>(this)))
            _validCellsInRange.push_back(cell);
        // Noted even if the cell did not accept the item; OnUp later swaps it for the nearest cell
        // that did.
        _cell = cell;
        if (!_character) cell->EnterObject();
        return;
    }
    // Only the item's own collider counts: its connector rides on its body too.
    if (contact.collider != _collider) return;
    if (auto connector = other.GetComponent<ItemConnector>(); connector && connector != _itemConnector) _itemConnectorParent = connector;
}

// A hat thrown at a bare head, or a ball thrown at a free hand, is caught in flight; what a
// character or a prop threw out is not.
bool Item::TryCatchBy(engine::Ref<Character> character) {
    // An item qualifies if it is in flight after a release, has no character yet and meets one
    // that is not falling. The type is read from _typeTag, not from the tag list.
    if (_character || character->IsFall() || GetTypeObjectStatus() != TypeObjectStatus::Dinamic || !_autoGiveCharacter) return false;
    bool catches = (_typeTag == world::TypeTag::Hat && !character->CheckItemHat()) ||
                   (_typeTag == world::TypeTag::Ball && !character->CheckItemArm(engine::Ref<Item>(this)));
    if (!catches) return false;
    _character = character;
    character->SetInArea(engine::Ref<Item>(this));
    HandleCharacterInteraction();
    return true;
}

void Item::OnTriggerExit(const engine::Contact& contact) {
    engine::Object other = contact.otherObject;
    // The other object may already be gone when the contact ends.
    if (!other) return;
    if (!_isDown) {
        // The contact ends when the item comes to rest; a cell kept in range after that would
        // pull a later release back into it from wherever the item is let go.
        if (auto cell = other.GetComponent<world::Cell>()) std::erase(_validCellsInRange, cell);
        return;
    }
    if (auto character = other.GetComponent<Character>()) {
        if (_character) {
            _character->RemoveFromArea(engine::Ref<Item>(this));
            _character = {};
            // With the character out of reach the cell is the target again, so it is told that the
            // item is back.
            if (_cell) _cell->EnterObject();
        }
        return;
    }
    if (auto cell = other.GetComponent<world::Cell>()) {
        std::erase(_validCellsInRange, cell);
        // Leaving another cell in range only takes that one off the list; the current cell stays
        // the target.
        if (GetTypeObjectStatus() == TypeObjectStatus::Drag && cell == _cell) {
            _cell->ExitObject();
            _cell = {};
        }
    }
    // Tests the item's own collider as OnTriggerEnter does, so a contact of the connector riding
    // on it does not clear the hovered connector.
    if (GetTypeObjectStatus() == TypeObjectStatus::Drag && contact.collider == _collider && other.GetComponent<ItemConnector>())
        _itemConnectorParent = {};
}

}  // namespace objects
