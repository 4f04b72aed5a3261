#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace services {

// Picks the more-apps scene's design: one for a phone held sideways, one for everything else.
class ShelfSceneController : public engine::Component {
    ENGINE_REFLECT(ShelfSceneController);

public:
    engine::Object iphoneLandscapeDesign;
    engine::Object notIphoneLandscapeDesign;

    void Start() override;

    // A phone-shaped screen wider than high.
    static bool IsPhoneLandscape();
};

}  // namespace services
