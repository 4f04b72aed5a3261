#include "objects/Item.h"

#include "engine/scene/Reflection.h"
#include "shelf/BottomShelf.h"
#include "world/Level.h"
#include "world/ObjectLayer.h"

namespace objects {

ENGINE_REGISTER(Item, "Sandbox.Gameplay.Items.Item") {
    t.Base<world::BaseInteractable>();
    t.Field("IsShelfItem", &Item::IsShelfItem);
    t.Field("_sortingOrder", &Item::_sortingOrder);
    t.Field("_sortingOrderDrag", &Item::_sortingOrderDrag);
    t.Field("_shelfLayer", &Item::_shelfLayer);
}

void Item::Initialize(bool) {
    if (_initialized) return;
    _initialized = true;
    _renderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    _drag = Drag();
    _drag->OnDown().Add([this](world::ICustomDragHandler&) { HandleDown(); }, this);
    _drag->OnUp().Add([this](world::ICustomDragHandler&) { HandleUp(); }, this);
    SetIsInShelf(_isInShelf);
    CalculateLayer();
}

void Item::InitializeItemSave(int id, engine::Ref<world::Level>) {
    IdForSave = id;
    _saveInitialized = true;
}

void Item::Start() {
    if (auto shelf = shelf::BottomShelf::Instance()) shelf->InitItemInScene(engine::Ref<Item>(this));
}

void Item::OnDestroy() {
    if (_drag) {
        _drag->OnDown().RemoveAllOf(this);
        _drag->OnUp().RemoveAllOf(this);
    }
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
}

void Item::Respawn(float, float) {}

void Item::ChangeLayer(int order) {
    SetLayer(order);
    if (_renderer) _renderer->SetSortingOrder(order);
    _onChangeLayer.Invoke(order);
}

void Item::CalculateLayer() { ChangeLayer(world::ObjectLayer::OrderFromHeight(transform().Position().y, _sortingOrder)); }

void Item::HandleDown() {
    world::Level::OnTapItem();
    if (auto level = world::Level::Instance()) level->AddActiveItem(engine::Ref<world::BaseInteractable>(this));
    ChangeLayer(_sortingOrderDrag);
    _onDownItem.Invoke(*this);
}

void Item::HandleUp() {
    CalculateLayer();
    if (auto level = world::Level::Instance()) level->RemoveActiveItem(engine::Ref<world::BaseInteractable>(this));
    _onUpItem.Invoke(*this);
}

}  // namespace objects
