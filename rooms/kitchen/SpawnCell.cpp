/*
 * Fills a cell with one random item at a time. SpawnItem makes the item, grows it from nothing and
 * sets it in the cell, then Follow listens for its pick-up and its respawn. The respawn sets
 * _itemDestroyed, which means the place is free, and a later SpawnItem call can fill it again.
 */
#include "rooms/kitchen/SpawnCell.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/ItemGenerator.h"
#include "objects/props/Generator.h"
#include "rooms/kitchen/TemplateName.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(SpawnCell, "Sandbox.Gameplay.Kichen.SpawnCell") {
    t.Field("_spwanTemplates", &SpawnCell::_spwanTemplates);
    t.Field("isSpawnStart", &SpawnCell::isSpawnStart);
}

void SpawnCell::Start() { EnsureStarted(); }

void SpawnCell::EnsureStarted() {
    if (_started) return;
    // Set before spawning, because SpawnItem calls back into this method and would otherwise
    // recurse. _itemDestroyed must also be true by then, or SpawnItem would refuse.
    _started = true;
    _itemDestroyed = true;
    if (isSpawnStart) SpawnItem();
}

bool SpawnCell::SpawnItem() {
    // The furniture may refill before this cell has started, and then hides it, so it would never start.
    bool fresh = !_started;
    EnsureStarted();
    // Without this a first call would find the place just filled by EnsureStarted and report
    // failure.
    if (fresh && !_itemDestroyed) return true;  // its own start spawned
    if (_spwanTemplates.empty() || !_itemDestroyed) return false;
    auto cell = GetComponent<world::Cell>();
    if (!cell || cell->GetItem()) return false;
    const auto& chosen = _spwanTemplates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(_spwanTemplates.size())))];
    engine::Object made = chosen.Instantiate(transform());
    if (!made) return false;
    auto item = made.GetComponent<objects::Item>();
    if (!item) {
        engine::Object::Destroy(made);
        return false;
    }
    _itemDestroyed = false;
    // The pick-up handler sends this name on as the request name, and ForcedGenerate compares such
    // names with the templates.
    made.SetName(TemplateName(chosen));
    made.transform().SetLocalPosition({0, 0, 0});
    made.transform().SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(made.transform(), 1.0f, 0.5f).SetTarget(made);
    item->Initialize(true);
    item->SetCell(cell);
    // Through the cell's own fit test, so the cell reports the fit of this item, not the last one tried.
    cell->CheckItem(item);
    cell->SetItem(item, true, false);
    Follow(item);
    return true;
}

void SpawnCell::Follow(engine::Ref<objects::Item> item) {
    // There is one pair of tokens, so the former item must be released before they are
    // overwritten.
    Unfollow();
    _item = item;
    _upToken = item->OnUpItem().Add(
        [this](objects::Item& up) {
            // The hand-over happens on the first pick-up only; the respawn subscription stays.
            up.OnUpItem().Remove(_upToken);
            objects::ItemGenerateParams params;
            params.Name = up.object().Name();
            objects::props::HandToGenerator(object(), engine::Ref<objects::Item>(&up), params);
        },
        this);
    _respawnToken = item->OnRespawnItem().Add(
        [this] {
            // Unfollow needs _item still set, and the generator needs the item after it is
            // cleared, hence the local copy.
            auto item = _item;
            Unfollow();
            _item = {};
            _itemDestroyed = true;
            if (auto generator = object().GetComponentInParent<objects::ItemGenerator>(true)) generator->RemoweGeneratedItem(item);
        },
        this);
}

void SpawnCell::Unfollow() {
    if (!_item) return;
    _item->OnUpItem().Remove(_upToken);
    _item->OnRespawnItem().Remove(_respawnToken);
}

// Makes the named item without putting it in the cell, but follows it, so its respawn frees this
// place too.
engine::Ref<objects::Item> SpawnCell::ForcedGenerate(const objects::ItemGenerateParams& params) {
    for (auto& templateRef : _spwanTemplates)
        if (TemplateName(templateRef) == params.Name) {
            engine::Object made = templateRef.Instantiate();
            if (!made) return {};
            made.SetName(params.Name);
            auto item = made.GetComponent<objects::Item>();
            if (item) Follow(item);
            return item;
        }
    return {};
}

// The handlers capture this object, so they must not outlive it.
void SpawnCell::OnDestroy() { Unfollow(); }

}  // namespace kitchen
