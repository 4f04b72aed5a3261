#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace engine {

// Clips the drawing and the raycast hits of everything under it to its rectangle (as an
// axis-aligned box in canvas space). A scroll view's viewport carries one.
class RectMask : public Component {
    ENGINE_REFLECT(RectMask);

public:
    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace engine
