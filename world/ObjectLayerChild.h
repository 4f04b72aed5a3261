#pragma once
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "world/IObjectLayer.h"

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

}  // namespace world
