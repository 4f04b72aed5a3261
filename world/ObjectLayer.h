#pragma once
#include "engine/core/Component.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "world/IObjectLayer.h"

namespace world {

class BaseInteractable;

// A static prop's draw order from its height, set once when it starts: what stands lower is
// nearer and drawn in front.
class ObjectLayer : public engine::Component, public IObjectLayer {
    ENGINE_REFLECT(ObjectLayer);

public:
    // offset + the integer part of (7 - y) x 100, truncated towards zero.
    static int OrderFromHeight(float worldY, int offset);

    engine::Ref<BaseInteractable> _dragableObject;
    int _offsetLayer = 0;

    engine::Event<int>& OnSortingOrderChanged() override { return _onSortingOrderChanged; }
    int SortingOrder() const override;
    void UpdateSortingLayer();

    void Start() override { UpdateSortingLayer(); }

private:
    engine::Renderer* SpriteRndr() const;

    mutable engine::Ref<engine::Renderer> _sr;
    engine::Event<int> _onSortingOrderChanged;
};

}  // namespace world
