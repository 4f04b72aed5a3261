/*
 * Sends an item back to its home cell, or hands over to the forced respawn when the cell cannot
 * have it. Respawn raises the event first, whichever way follows, then checks the cell once and
 * starts a coroutine that nobody waits for. That coroutine puts the item into the cell at once,
 * hidden, and shows it later.
 */
#include "objects/ItemRespawnInCell.h"

#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "world/Cell.h"
#include "world/ItemController.h"
#include "world/PoofEffect.h"

namespace objects {

ENGINE_REGISTER(ItemRespawnInCell, "Sandbox.Gameplay.Items.ItemRespawnInCell") {
    t.Base<Item>();
    t.Field("_homeCell", &ItemRespawnInCell::_homeCell);
}

void ItemRespawnInCell::Respawn(float, float) {
    OnRespawnItem().Invoke();
    if (!CanGoHome()) {
        ForcedRespawn();
        return;
    }
    engine::Forget(RespawnAsync());
}

// The cell must be free (another occupant would be thrown out, or hidden under this item) and
// take the item as it would from a finger.
bool ItemRespawnInCell::CanGoHome() {
    if (!_homeCell) return false;
    engine::Ref<Item> self(this);
    auto occupant = _homeCell->GetItem();
    // The item itself may still be the occupant; that does not keep it from coming home.
    if ((occupant && occupant != self) || _homeCell->GetCharacter()) return false;
    return _homeCell->CheckItem(self);
}

engine::Task<> ItemRespawnInCell::RespawnAsync() {
    engine::Ref<Item> self(this);
    object().SetActive(false);
    SetCell(_homeCell);
    StopThrowAway();
    _homeCell->SetItem(self, true, true);
    co_await engine::Delay(kHiddenTime);
    object().SetActive(true);
    transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(transform(), engine::Vector3{1, 1, 1}, 0.3f);
    if (auto controller = world::ItemController::Instance()) {
        if (auto poof = controller->GetPoofEffect()) {
            engine::Vector3 p = transform().Position();
            poof->transform().SetPosition({p.x, p.y - 3.2f, p.z});
        }
    }
    // Outlasts the 0.3 s growth, so the collider and the unblocking come at full size, 3.0 + 0.5 =
    // 3.5 s after the start.
    co_await engine::Delay(0.5f);
    SwitchCollider(true);
    SetIsBlocked(false);
}

}  // namespace objects
