#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "frame/audio/AudioController.h"

namespace frame {

// Builds the process's audio pool when it is created and publishes it.
class AudioManager : public engine::Component {
    ENGINE_REFLECT(AudioManager);

public:
    // The pool of the process; replaced by every AudioManager created; none before the first.
    static inline std::shared_ptr<AudioController> audioController;

    void OnCreate() override;
};

}  // namespace frame
