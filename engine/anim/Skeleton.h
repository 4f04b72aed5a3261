#pragma once
#include "engine/anim/SkeletonBase.h"
#include "engine/render/Renderer.h"
#include "engine/render/StandIn.h"
#include "engine/scene/Reflect.h"

namespace engine {

// A skeleton in the world: one component that plays the skeleton and draws it in the sorted
// draw list at its sorting order. Until real art exists it draws as a stand-in over its world
// bounds, filled and labelled from its object (StandInLabel) and tinted by its colour. Coming
// into and going out of the cameras' view sets its visibility (SetVisible), so its invisible
// update mode applies while no camera sees it; like any renderer it counts as unseen from
// being enabled until an end of frame finds it in view.
class Skeleton : public Renderer, public SkeletonBase {
    ENGINE_REFLECT(Skeleton);

public:
    // The skeleton's visibility, which the cameras' view drives.
    using SkeletonBase::IsVisible;

    Bounds WorldBounds() const override { return SkeletonBase::WorldBounds(); }
    void Draw(Painter& painter) override;

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void OnRendererEnable() override;
    void OnRendererDisable() override;
    void OnBecameVisible() override;
    void OnBecameInvisible() override;

private:
    const Component& Host() const override { return *this; }

    StandIn standIn_;
};

}  // namespace engine
