/*
 * Shows one item behind a small door and puts a fresh one there when it respawns. SetItem spawns
 * the item with its input off, OpenDoor turns the input on, the first OnUpItem hands the item to a
 * generator, and OnRespawnItem releases it and calls SetItem again with the same template. Follow
 * and Unfollow tie these steps to the current item.
 */
#include "rooms/kitchen/CellSorter.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "objects/ItemGenerator.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/Sorter.h"
#include "rooms/kitchen/TemplateName.h"

namespace kitchen {

ENGINE_REGISTER(CellSorter, "Sandbox.Gameplay.Kichen.CellSorter") {
    t.Field("_isOpen", &CellSorter::_isOpen);
    t.Field("_timeAnim", &CellSorter::_timeAnim);
    t.Field("_door", &CellSorter::_door);
    t.Field("spawnTransform", &CellSorter::spawnTransform);
    t.Field("_layer", &CellSorter::_layer);
}

// True when nothing hangs under spawnTransform, and also when there is no spawnTransform.
bool CellSorter::ItemIsStay() const { return !spawnTransform || spawnTransform.ChildCount() == 0; }

engine::Ref<objects::Item> CellSorter::SetItem(const engine::TemplateRef& templateRef) {
    // Kept before any early return, because OnUp takes the item's name from it and OnRespawn
    // spawns from it again.
    _currentSpawnObject = templateRef;
    if (!spawnTransform) return {};
    engine::Object shape = templateRef.Instantiate(spawnTransform);
    if (!shape) return {};
    shape.transform().SetLocalPosition({0, 0, 0});
    shape.transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(shape.transform(), 1.0f, _timeAnim).SetTarget(shape);
    auto item = shape.GetComponent<objects::Item>();
    if (!item) return {};
    item->Initialize(true);
    item->ChangeLayer(_layer);
    // False goes with the collider being off here, and true with it being on in OpenDoor.
    item->SetBlockInputPointer(false);
    // The connector stays off while the item belongs to this cell; OnRespawn switches it back on.
    if (auto connector = item->GetItemConnector()) connector->object().SetActive(false);
    item->SwitchCollider(false);
    _currentItemDestroyed = false;
    _currentItem = item;
    Follow();
    return item;
}

void CellSorter::OpenDoor() {
    if (_door) engine::Tweens::MoveLocalY(_door, kDoorOpenY, _timeAnim).SetTarget(object());
    if (_currentItem) {
        _currentItem->SetBlockInputPointer(true);
        _currentItem->SwitchCollider(true);
    }
    _isOpen = true;
}

void CellSorter::ClossedDoor() {
    if (_door) engine::Tweens::MoveLocalY(_door, 0, _timeAnim).SetTarget(object());
    _isOpen = false;
}

void CellSorter::Follow() {
    _upToken = _currentItem->OnUpItem().Add([this](objects::Item&) { OnUp(); }, this);
    _respawnToken = _currentItem->OnRespawnItem().Add([this] { OnRespawn(); }, this);
}

void CellSorter::Unfollow() {
    if (!_currentItem) return;
    _currentItem->OnUpItem().Remove(_upToken);
    _currentItem->OnRespawnItem().Remove(_respawnToken);
}

void CellSorter::OnUp() {
    if (!_currentItem) return;
    // Only the first lift registers the item; the respawn subscription stays, since the cell still
    // waits for that event.
    _currentItem->OnUpItem().Remove(_upToken);
    objects::ItemGenerateParams params;
    params.Name = TemplateName(_currentSpawnObject);
    // The sorter's object is where the generator search starts, or the cell's own object without a
    // sorter. OnRespawn picks the same start, so it looks for the slot where the item was handed
    // in.
    objects::props::HandToGenerator(_sorter ? _sorter->object() : object(), _currentItem, params);
}

void CellSorter::OnRespawn() {
    auto item = _currentItem;
    if (!item) return;
    if (auto generator = (_sorter ? _sorter->object() : object()).GetComponentInParent<objects::ItemGenerator>(true))
        generator->RemoweGeneratedItem(item);
    // Must run before _currentItem is cleared, as Unfollow reaches the events through it.
    Unfollow();
    if (auto connector = item->GetItemConnector()) connector->object().SetActive(true);
    _currentItem = {};
    // With this flag set, the cell lets go of the item but neither moves the door nor spawns a
    // replacement.
    if (_currentItemDestroyed) return;
    ClossedDoor();
    SetItem(_currentSpawnObject);
}

void CellSorter::OnDestroy() { Unfollow(); }

}  // namespace kitchen
