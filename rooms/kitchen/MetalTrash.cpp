/*
 * Runs a bin that opens its lid for a hovering item and swallows what is dropped in. Hovering
 * drives the lid through EnterObject and ExitObject, with a timer as fallback. A drop takes the
 * item over from its cell and starts one Swallow coroutine per item, so several can sink at once.
 * They share _destroyItems, and the lid shuts when that list runs empty.
 */
#include "rooms/kitchen/MetalTrash.h"

#include <algorithm>

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "objects/props/Bin.h"
#include "rooms/kitchen/CocktailMachine.h"
#include "rooms/kitchen/Dishes.h"
#include "rooms/kitchen/ItemCocktailMachine.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(MetalTrash, "Sandbox.Gameplay.Level1.MetalTrash") {
    t.Base<objects::props::CellProp>();
    t.Field("_lid", &MetalTrash::_lid);
    t.Field("_openTransform", &MetalTrash::_openTransform);
    t.Field("_spriteRenderer", &MetalTrash::_spriteRenderer);
    t.Field("audioSource", &MetalTrash::audioSource);
}

void MetalTrash::Initialize() {
    // The shut position is read from the scene once, so this has to run before the first Close.
    if (_lid) _startPositionLid = _lid.LocalPosition();
}

void MetalTrash::Open() {
    _isOpen = true;
    if (!_lid || !_openTransform) return;
    engine::Tweens::Kill(_lid.object());
    engine::Tweens::Move(_lid, _openTransform.Position(), kLidTime);
}

void MetalTrash::Close() {
    _isOpen = false;
    if (!_lid) return;
    engine::Tweens::Kill(_lid.object());
    engine::Tweens::MoveLocal(_lid, _startPositionLid, kLidTime);
}

engine::Routine MetalTrash::WaitClose() {
    co_await engine::Delay(kAutoClose);
    Close();
}

void MetalTrash::EnterObject(engine::Ref<world::Cell>) {
    Open();
    // Restarts the countdown, so an older wait cannot shut the lid early on a new hover.
    engine::Routines::Stop(_waitClose);
    _waitClose = engine::Routines::Start(this, WaitClose());
}

void MetalTrash::ExitObject(engine::Ref<world::Cell>) {
    engine::Routines::Stop(_waitClose);
    Close();
}

void MetalTrash::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    auto item = cell ? cell->GetItem() : engine::Ref<objects::Item>{};
    if (!item) return;
    // A countdown left from the hover could shut the lid while the item is still sinking.
    engine::Routines::Stop(_waitClose);
    if (!_isOpen) Open();
    _destroyItems.push_back(item);
    if (audioSource) audioSource->Play();
    item->SetBlockInputPointer(false);
    item->SwitchCollider(false);
    if (auto connector = item->GetItemConnector()) connector->SetIsBlock(true);
    item->transform().SetParent(transform(), true);
    // Four layers above the bin's sprite for now; Swallow later drops it to four below, so it
    // passes behind the front.
    item->ChangeLayer(BinLayer() + 4);
    if (auto dishes = item->GetComponent<Dishes>()) dishes->SetRespawnFromDelete(false);
    engine::Routines::Start(this, Swallow(item));
    cell->ClearCell(engine::Ref<objects::Item>{});
}

engine::Routine MetalTrash::Swallow(engine::Ref<objects::Item> item) {
    const float t = kTimeAnim;
    engine::Tweens::MoveLocal(item->transform(), {0, 0, 0}, 0.6f * t).SetTarget(item->object());
    co_await engine::Delay(0.5f * t);
    // The item may be destroyed during a wait, so it is checked again after each one.
    if (item) {
        item->ChangeLayer(BinLayer() - 4);
        engine::Tweens::Scale(item->transform(), 0.5f, 0.2f * t);
        engine::Tweens::MoveLocal(item->transform(), {0, -0.75f, 0}, 0.2f * t);
    }
    co_await engine::Delay(0.2f * t);
    // Dead entries go too, or a destroyed item would keep the list from emptying and the lid from
    // closing.
    std::erase_if(_destroyItems, [&item](const engine::Ref<objects::Item>& listed) { return !listed || listed == item; });
    if (item) {
        if (item->IsShelfItem) {
            objects::props::Bin::Utilize(item);
        } else {
            if (auto cup = item->GetComponent<ItemCocktailMachine>()) {
                // The machine is fetched before RemoveCoctail, so the refill does not depend on
                // what the cup still knows afterwards.
                auto machine = cup->GetCoctailMachine();
                cup->RemoveCoctail();
                if (machine) machine->SpawnItemCabinet();
            }
            item->Respawn(0, objects::props::Bin::kRespawnDelay);
        }
    }
    // With two items dropped 0.3 s apart, the first to finish leaves one entry, and the second
    // shuts the lid.
    if (_destroyItems.empty()) Close();
}

}  // namespace kitchen
