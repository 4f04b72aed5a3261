/*
 * Keeps track of the layer resting on this one. Start hooks the item's connector, SetObjectInCell
 * accepts or refuses what arrives there, and ClerHeadItem forgets the layer again. SetUp supplies
 * the oven; without it layers still stack, but no check follows.
 */
#include "rooms/kitchen/Cake.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "objects/ItemGenerator.h"
#include "rooms/kitchen/Oven.h"

namespace kitchen {

ENGINE_REGISTER(Cake, "Sandbox.Gameplay.Kichen.Cake") {
    t.Field("_id", &Cake::_id);
    t.Field("_type", &Cake::_type);
}

void Cake::SetUp(engine::Ref<Oven> oven, std::string name) {
    _oven = oven;
    _name = std::move(name);
}

void Cake::Start() {
    _thisItem = GetComponent<objects::Item>();
    if (!_thisItem) return;
    _thisItem->Initialize(true);
    if (auto connector = _thisItem->GetItemConnector())
        connector->OnSetItem().Add([this](engine::Ref<objects::Item> item) { SetObjectInCell(item); }, this);
}

void Cake::SetObjectInCell(engine::Ref<objects::Item> item) {
    if (!item) return;
    // Anything that is not a cake layer is stopped and taken off the connector again, leaving
    // _headItem as it was.
    if (!item->GetComponent<Cake>()) {
        item->StopMoweAnimation();
        if (_thisItem)
            if (auto connector = _thisItem->GetItemConnector()) connector->RemoveItem(true);
        return;
    }
    // Without this, a replaced layer's later OnDownItem would clear the new head.
    if (_headItem) _headItem->OnDownItem().Remove(_headToken);
    _headItem = item;
    item->ActivateKinematic();
    _headToken = item->OnDownItem().Add([this](objects::Item&) { ClerHeadItem(); }, this);
    // Comes after _headItem is set, so the oven can already see the new layer through HeadItem.
    if (_oven) _oven->ChekCake();
}

void Cake::ClerHeadItem() {
    if (_headItem) _headItem->OnDownItem().Remove(_headToken);
    _headItem = {};
}

void Cake::OnDestroy() {
    if (!_oven) return;
    if (auto generator = _oven->object().GetComponentInParent<objects::ItemGenerator>(true)) generator->RemoweGeneratedItem(_thisItem);
}

}  // namespace kitchen
