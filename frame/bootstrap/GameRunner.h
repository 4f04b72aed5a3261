#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"

namespace frame {

// Starts the game from any scene: creates the bootstrap object unless one exists already
// (with the start-up hook in place, one always does).
class GameRunner : public engine::Component {
    ENGINE_REFLECT(GameRunner);

public:
    void OnCreate() override;

private:
    engine::TemplateRef _bootstrapper;
};

}  // namespace frame
