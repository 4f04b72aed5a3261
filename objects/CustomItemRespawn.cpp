/*
 * Returns an item to its starting place after a delay when the item raises its respawn event.
 * OnCreate stores the place and subscribes; RespawnItem cancels a running wait and starts
 * RespawnItemAsync, which hides the object, pops it in with a puff and finally lets the item drop.
 */
#include "objects/CustomItemRespawn.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "world/ItemController.h"
#include "world/Level.h"
#include "world/PoofEffect.h"

namespace objects {

ENGINE_REGISTER(CustomItemRespawn, "Sandbox.Gameplay.Items.CustomItemRespawn") {
    t.Field("_item", &CustomItemRespawn::_item);
    t.Field("_delay", &CustomItemRespawn::_delay);
}

void CustomItemRespawn::OnCreate() {
    _initPosition = transform().LocalPosition();
    // Remembered apart from _item, so that OnDestroy unsubscribes from the same item even if _item
    // has changed since.
    _subscribed = _item;
    if (_item) _respawnToken = _item->OnRespawnItem().Add([this] { RespawnItem(); }, this);
}

void CustomItemRespawn::OnDestroy() {
    if (_subscribed && _respawnToken) _subscribed->OnRespawnItem().Remove(_respawnToken);
}

void CustomItemRespawn::RespawnItem() {
    // The old wait must end first, or two runs would both move and throw the item.
    _tokenSource.Cancel();
    _tokenSource.Dispose();
    _tokenSource = engine::CancellationTokenSource();
    engine::Forget(RespawnItemAsync(_tokenSource.Token()));
}

engine::Task<> CustomItemRespawn::RespawnItemAsync(engine::CancellationToken token) {
    // The parent is set before the position, because the stored position is a local one.
    if (auto level = world::Level::Instance(); level && level->ItemParent()) transform().SetParent(level->ItemParent(), true);
    transform().SetLocalPosition(_initPosition);
    transform().SetLocalScale({0, 0, 0});
    co_await engine::Delay(_delay, token);
    engine::Tweens::Scale(transform(), engine::Vector3{1, 1, 1}, 0.3f);
    if (auto controller = world::ItemController::Instance()) {
        if (auto poof = controller->GetPoofEffect()) {
            engine::Vector3 p = transform().LocalPosition();
            poof->transform().SetLocalPosition({p.x, p.y - 3.2f, p.z});
        }
    }
    // Longer than the 0.3 scale tween, so the item is at full size before it falls.
    co_await engine::Delay(0.5f, token);
    // The item may live on another object than this one.
    if (!_item) co_return;
    _item->ThrowAway(0, TypeForceDirection::Random, true);
    _item->SwitchCollider(true);
    _item->SetIsBlocked(false);
}

}  // namespace objects
