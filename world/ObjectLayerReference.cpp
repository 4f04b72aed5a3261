/*
 * Forwards a layer's order-change event through a reference set in the scene.
 */
#include "world/ObjectLayerReference.h"

#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(ObjectLayerReference, "Sandbox.Gameplay.ObjectLayerReference") {
    t.Field("_objectLayer", &ObjectLayerReference::_objectLayer);
}

engine::Event<int>& ObjectLayerReference::OnSortingOrderChanged() {
    // Listeners added to _none are not moved over if _objectLayer is set later.
    return _objectLayer ? _objectLayer->OnSortingOrderChanged() : _none;
}

}  // namespace world
