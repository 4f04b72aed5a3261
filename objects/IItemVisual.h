#pragma once
#include "engine/core/Event.h"

namespace objects {

// How an item is drawn. Its height becomes its draw order: lower on the screen is nearer the
// viewer and drawn in front; listeners hear every new order.
class IItemVisual {
public:
    virtual ~IItemVisual() = default;
    virtual engine::Event<int>& OnChangeLayer() = 0;
    // (7 - y) x 100, truncated: one world unit lower draws 100 orders in front.
    virtual void CalculateAndChangeLayer(float positionY) { ChangeLayer(LayerOfHeight(positionY)); }
    virtual void ChangeLayer(int layer) = 0;

    // In float, as the heights are stored: -5.35 is order 1235.
    static int LayerOfHeight(float positionY) { return static_cast<int>((7.0f - positionY) * 100.0f); }
};

}  // namespace objects
