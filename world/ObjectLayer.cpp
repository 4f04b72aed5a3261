/*
 * Turns a prop's height into a draw order and passes a change on to the dragable object, the
 * renderer and then the listeners.
 */
#include "world/ObjectLayer.h"

#include <cmath>

#include "engine/scene/Reflection.h"
#include "world/BaseInteractable.h"

namespace world {

ENGINE_REGISTER(ObjectLayer, "Sandbox.Gameplay.ObjectLayer") {
    t.Field("_dragableObject", &ObjectLayer::_dragableObject);
    t.Field("_offsetLayer", &ObjectLayer::_offsetLayer);
}

// A height of 2.5 with offset 3 gives 450 + 3 = 453; heights above 7 count down from the offset.
int ObjectLayer::OrderFromHeight(float worldY, int offset) {
    // In double, so a height like 6.755 keeps its written value through the scaling.
    return offset + static_cast<int>(std::trunc((7.0 - static_cast<double>(worldY)) * 100.0));
}

engine::Renderer* ObjectLayer::SpriteRndr() const {
    if (!_sr) _sr = GetComponent<engine::Renderer>();
    return _sr.Get();
}

int ObjectLayer::SortingOrder() const {
    auto* renderer = SpriteRndr();
    return renderer ? renderer->SortingOrder() : 0;
}

void ObjectLayer::UpdateSortingLayer() {
    int order = OrderFromHeight(transform().Position().y, _offsetLayer);
    auto* renderer = SpriteRndr();
    // Only a renderer can show that nothing changed; without one, each call notifies the listeners
    // again.
    if (renderer && order == renderer->SortingOrder()) return;
    if (_dragableObject) _dragableObject->SetLayer(order);
    if (renderer) renderer->SetSortingOrder(order);
    _onSortingOrderChanged.Invoke(order);
}

}  // namespace world
