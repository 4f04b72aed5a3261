#pragma once
#include "engine/core/Component.h"
#include "world/ICustomDragHandler.h"

namespace world {

// What a touch pick looks for on a hit collider.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual int Layer() const = 0;
    virtual void SetLayer(int layer) = 0;
    virtual bool IsBlocked() const = 0;
    virtual engine::Ref<ICustomDragHandler> Drag() = 0;
};

}  // namespace world
