#pragma once
#include "engine/core/Event.h"

namespace world {

// Draw order of an object, with a notice when it changes.
class IObjectLayer {
public:
    virtual ~IObjectLayer() = default;
    virtual engine::Event<int>& OnSortingOrderChanged() = 0;
    virtual int SortingOrder() const = 0;
};

}  // namespace world
