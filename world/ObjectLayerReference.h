/*
 * Presents a referenced layer's sorting order as this component's own, so code that works through
 * IObjectLayer can treat the borrower like the owner. Without a reference the order reads as 0.
 */
#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "world/IObjectLayer.h"
#include "world/ObjectLayer.h"

namespace world {

// Borrows another object's layer.
class ObjectLayerReference : public engine::Component, public IObjectLayer {
    ENGINE_REFLECT(ObjectLayerReference);

public:
    engine::Ref<ObjectLayer> _objectLayer;

    engine::Event<int>& OnSortingOrderChanged() override;
    int SortingOrder() const override { return _objectLayer ? _objectLayer->SortingOrder() : 0; }

private:
    engine::Event<int> _none;
};

}  // namespace world
