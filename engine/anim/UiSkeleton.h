#pragma once
#include "engine/anim/SkeletonBase.h"
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace engine {

// A skeleton hosted by an interface canvas: the same state, bones, slots and colour as
// Skeleton. It is not in the world's draw list: an "Engine.UI.SkeletonGraphic" on the same object
// draws it in its canvas (without one it plays but shows nothing).
class UiSkeleton : public Component, public SkeletonBase {
    ENGINE_REFLECT(UiSkeleton);

public:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    const Component& Host() const override { return *this; }
};

}  // namespace engine
