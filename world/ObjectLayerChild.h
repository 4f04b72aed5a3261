#pragma once
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "world/IObjectLayer.h"
#include "world/ObjectLayer.h"

namespace world {

// A part of a prop drawn at its parent layer's order plus a fixed offset.
class ObjectLayerChild : public engine::Component {
    ENGINE_REFLECT(ObjectLayerChild);

public:
    int _parentOrderOffset = 0;

    void OnParentLayerUpdated(int order);

    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<engine::Renderer> _spriteRenderer;
    engine::Ref<IObjectLayer> _parentObjLayer;
};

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
