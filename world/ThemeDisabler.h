#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "frame/services/ThematicMode.h"

namespace world {

// Switches the themed mode off for good: a scene holding it always runs in the default mode.
class ThemeDisabler : public engine::Component {
    ENGINE_REFLECT(ThemeDisabler);

public:
    void OnCreate() override;
};

}  // namespace world
