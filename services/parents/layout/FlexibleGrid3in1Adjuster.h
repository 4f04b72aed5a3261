#pragma once
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace services {

// A grid of three columns, two on an upright long screen and one on an upright very long one,
// whose cells share the parent's width.
class FlexibleGrid3in1Adjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(FlexibleGrid3in1Adjuster);

public:
    float _paddings = 0;

    void Start() override;
    void UpdateLayout() override;

    static int Columns(float aspectRatio, bool upright);
};

}  // namespace services
