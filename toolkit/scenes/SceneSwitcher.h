#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// A scene-wired way to another scene through the application's kept fade canvas: fade, load,
// fade back over 1 s.
class SceneSwitcher : public engine::Component {
    ENGINE_REFLECT(SceneSwitcher);

public:
    // Refused (with a warning) while the fade canvas is in the middle of a change, so a
    // second request can neither load on top of the first nor let touches through early.
    void GoToScene(std::string sceneName);
};

}  // namespace toolkit
