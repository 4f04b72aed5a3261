#pragma once
#include "engine/core/Object.h"

namespace engine {

// Where the game hears from, normally on the main camera. One is in use: the one enabled
// last that is still enabled. Its position is stored; the mix is flat.
class AudioListener : public Component {
public:
    static Ref<AudioListener> Current();

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
