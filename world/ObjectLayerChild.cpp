/*
 * Keeps a renderer in step with the nearest layer found on its own object or up the parent chain:
 * Start finds the layer and subscribes, and OnDestroy unsubscribes.
 */
#include "world/ObjectLayerChild.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ObjectLayerChild, "Sandbox.Gameplay.ObjectLayerChild") {
    t.Field("_parentOrderOffset", &ObjectLayerChild::_parentOrderOffset);
}

void ObjectLayerChild::Start() {
    for (engine::Transform t = transform(); t; t = t.Parent()) {
        for (auto& layer : t.object().GetComponents<IObjectLayer>()) {
            if (layer.Get() == nullptr) continue;
            _parentObjLayer = layer;
            break;
        }
        if (_parentObjLayer) break;
    }
    if (!_parentObjLayer) return;
    // Takes the current order at once, because the event reports only later updates and the parent
    // may have set its order already.
    OnParentLayerUpdated(_parentObjLayer->SortingOrder());
    _parentObjLayer->OnSortingOrderChanged().Add([this](int order) { OnParentLayerUpdated(order); }, this);
}

void ObjectLayerChild::OnDestroy() {
    // The listener captures this, so it has to go before the child does.
    if (_parentObjLayer) _parentObjLayer->OnSortingOrderChanged().RemoveAllOf(this);
}

void ObjectLayerChild::OnParentLayerUpdated(int order) {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::Renderer>();
    if (_spriteRenderer) _spriteRenderer->SetSortingOrder(order + _parentOrderOffset);
}

}  // namespace world
