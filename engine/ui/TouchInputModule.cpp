#include "engine/ui/TouchInputModule.h"

#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(TouchInputModule, "Engine.UI.TouchInputModule") {}

void TouchInputModule::Process() {
    // Handlers may inject input; that changes only the next frame's list, never this one.
    const auto& touches = Input::Touches();
    for (size_t i = 0; i < touches.size(); ++i) ProcessTouch(touches[i]);
    ReleaseVanished();
}

}  // namespace engine
