#pragma once
#include "engine/core/Object.h"
#include "engine/render/StandIn.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Graphic.h"

namespace engine {

class UiSkeleton;

// Draws the UiSkeleton on its own object inside the canvas, in the canvas's element order.
// Until real art exists that is a stand-in over the element's rectangle: filled and labelled
// from the object (the skeleton's StandInLabel: its name, then its current animation), tinted
// by the skeleton's colour times this graphic's colour and tint. Author it next to the
// skeleton ("Engine.UiSkeleton" and "Engine.UI.SkeletonGraphic" on one object); without a
// skeleton it draws nothing.
class UiSkeletonGraphic : public Graphic {
    ENGINE_REFLECT(UiSkeletonGraphic);

public:
    Ref<UiSkeleton> Skeleton() const;
    // The label the last paint showed.
    const std::string& ShownLabel() const { return standIn_.Label(); }

    void Paint(const detail::UiPaint& paint) override;

private:
    mutable Ref<UiSkeleton> skeleton_;  // found on first use; looked up again once it is gone
    StandIn standIn_;
};

}  // namespace engine
