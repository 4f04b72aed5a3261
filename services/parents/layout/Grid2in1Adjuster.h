#pragma once
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace services {

// A grid of two columns, one when the parent is narrower than two ideal cells.
class Grid2in1Adjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(Grid2in1Adjuster);

public:
    static constexpr float kRowSpacing = 48;

    float _idealCellSize = 0;
    float _paddings = 0;

    void UpdateLayout() override;
};

}  // namespace services
