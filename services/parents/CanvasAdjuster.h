#pragma once
#include "engine/scene/Reflect.h"
#include "toolkit/ui/Adjuster.h"

namespace services {

// The parents' area canvas: its reference turns with the screen, and a sideways phone
// matches the width, every other screen the height.
class CanvasAdjuster : public toolkit::Adjuster {
    ENGINE_REFLECT(CanvasAdjuster);

public:
    void UpdateLayout() override;
};

}  // namespace services
