#pragma once
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace engine {

// Where the game hears from, normally on the main camera. One is in use: the one enabled
// last that is still enabled. Its position is stored; the mix is flat.
class AudioListener : public Component {
    ENGINE_REFLECT(AudioListener);

public:
    static Ref<AudioListener> Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
