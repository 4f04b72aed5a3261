/*
 * Washes one item at a time in the cell. SetObjectInCell takes the item, sets _isClearProcess,
 * shrinks the item and starts Wash, which steps through the skeleton's animations and waits for
 * the lengths that Play returns. While the item is faded down, its dish and food statuses are
 * reset; then it grows back and either moves to the rack, if it has Dishes, or is thrown away. The
 * item can disappear during a wait, so Wash tests it again after each one.
 */
#include "rooms/kitchen/KitchenSink.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "rooms/kitchen/Dishes.h"
#include "rooms/kitchen/PropSound.h"
#include "world/Cell.h"

namespace kitchen {

namespace {
constexpr float kShrink = 1.0f;
constexpr float kFade = 1.0f;
constexpr float kToRack = 1.0f;
constexpr float kShineLife = 4.0f;
const engine::Vector3 kRack{2.88f, 0.18f, 0};
const engine::Vector3 kShineOffset{0, 0.5f, 0};

// Does nothing for an item without Dishes, so such an item only shrinks and grows back.
void FadeAll(engine::Ref<Dishes> dishes, float alpha) {
    if (!dishes) return;
    for (auto& renderer : dishes->AllSprites()) FadeSprite(renderer, alpha, kFade);
}
}  // namespace

ENGINE_REGISTER(KitchenSink, "Sandbox.Gameplay.Kichen.KitchenSink") {
    t.Base<objects::props::CellProp>();
    t.Field("_layerAfterCleaning", &KitchenSink::_layerAfterCleaning);
    t.Field("_skeletonAnimation", &KitchenSink::_skeletonAnimation);
    t.Field("_shineEffect", &KitchenSink::_shineEffect);
    t.Field("audioSource", &KitchenSink::audioSource);
    t.Field("_soundAction", &KitchenSink::_soundAction);
    t.Field("_soundUpObgect", &KitchenSink::_soundUpObgect);
}

void KitchenSink::SetObjectInCell(engine::Ref<world::Cell> cell, bool, bool) {
    // A missing cell, an empty cell or a drop during a running wash is ignored, which keeps the
    // current fields from being replaced halfway.
    if (_isClearProcess || !cell || !cell->GetItem()) return;
    _currentCell = cell;
    _currentItem = cell->GetItem();
    _isClearProcess = true;
    // Drawn only outside sprite masks from here on, inactive children included.
    for (auto& renderer : _currentItem->object().GetComponentsInChildren<engine::Renderer>(true))
        renderer->SetMaskInteraction(engine::MaskInteraction::VisibleOutsideMask);
    _currentDishes = _currentItem->GetComponent<Dishes>();
    cell->SwitchCollider(false);
    _currentItem->SwitchCollider(false);
    _currentItem->SetBlockInputPointer(false);
    _currentItem->ChangeLayer(kWashLayer);
    engine::Tweens::Scale(_currentItem->transform(), 0.0f, kShrink);
    PlayOnce(audioSource, _soundAction);
    engine::Routines::Start(this, Wash());
}

// Returns how long to wait for the animation. Without a skeleton or a track entry this is 0, so
// the wash still goes through all its steps, just without those pauses.
float KitchenSink::Play(int track, const char* animation) {
    if (!_skeletonAnimation) return 0;
    engine::TrackEntry entry = _skeletonAnimation->SetAnimation(track, animation, false);
    return entry ? entry.Duration() : 0.0f;
}

int KitchenSink::SinkLayer() const { return _skeletonAnimation ? _skeletonAnimation->SortingOrder() : 0; }

engine::Routine KitchenSink::Wash() {
    // Local copies tie this run to its own item and cell; the move to the rack can finish after
    // the flag is cleared, when the fields may belong to another wash.
    auto item = _currentItem;
    auto cell = _currentCell;
    auto dishes = _currentDishes;
    co_await engine::Delay(Play(0, "tap"));

    Play(0, "action");
    // Steam runs on track 1 beside the sink's own animation on track 0, and from here on the steam
    // lengths set the pace.
    float steam = Play(1, "steam-start");
    FadeAll(dishes, 0);
    co_await engine::Delay(steam);

    // Behind the sink while it is being cleaned, in front when it returns: with the sink at 10,
    // the item goes to 8 and later to 14.
    if (item) item->ChangeLayer(SinkLayer() - 2);
    Play(0, "finish");
    steam = Play(1, "steam-action");
    if (dishes) {
        // Changed between the fade out and the fade in, so the dish comes back already in its new
        // state.
        dishes->SetDishesStatus(objects::TypeSpetialItemStatus::Standart);
        dishes->SetFoodStatus(objects::TypeSpetialItemStatus::Standart);
    }
    co_await engine::Delay(steam);

    if (item) {
        engine::Tweens::Scale(item->transform(), 1.0f, kShrink);
        item->ChangeLayer(SinkLayer() + 4);
    }
    FadeAll(dishes, 1);
    co_await engine::Delay(Play(1, "steam-finish"));

    if (item) {
        PlayOnce(audioSource, _soundUpObgect);
        if (_shineEffect.IsSet()) {
            if (engine::Object shine = _shineEffect.Instantiate(item->transform())) {
                shine.transform().SetLocalPosition(kShineOffset);
                engine::Object::Destroy(shine, kShineLife);
            }
        }
        item->SetBlockInputPointer(true);
        if (dishes) {
            dishes->SetClearStatus();
            item->SetCell({});
            item->ChangeLayer(_layerAfterCleaning);
            // Each washed dish gets a higher layer than the one before, by default 900, 903, 906,
            // so later dishes lie over earlier ones on the rack.
            _layerAfterCleaning += kRackLayerStep;
            // The colliders come back only when the move ends, so the dish cannot be grabbed on
            // its way and the cell is not freed early.
            engine::Tweens::MoveLocal(item->transform(), kRack, kToRack).OnComplete([item, cell] {
                if (item) item->SwitchCollider(true);
                if (cell) {
                    cell->SwitchCollider(true);
                    cell->ClearCell(item);
                }
            });
        } else {
            // An item without Dishes has no place on the rack; it gets its collider back at once,
            // without waiting for a move.
            item->ThrowAway(0.3f, objects::TypeForceDirection::Random, true);
            item->SwitchCollider(true);
            if (cell) cell->ClearCell(item);
        }
        if (auto connector = item->GetItemConnector()) connector->SetIsBlock(false);
    } else if (cell) {
        // The item went away meanwhile: the sink takes the next one.
        cell->SwitchCollider(true);
        cell->ClearCell(engine::Ref<objects::Item>{});
    }
    // New items are accepted from here, before the closing wait on the animation.
    _isClearProcess = false;
    // With no skeleton or nothing on track 0 the wait is zero.
    float finish = _skeletonAnimation && _skeletonAnimation->Current(0) ? _skeletonAnimation->Current(0).Duration() : 0.0f;
    engine::Log::Message("!!! on finish");
    co_await engine::Delay(finish);
    if (_skeletonAnimation) _skeletonAnimation->SetEmptyAnimation(0, 0);
}

}  // namespace kitchen
