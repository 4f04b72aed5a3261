#pragma once
#include "engine/audio/AudioListener.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace frame {

// Sits on the kept "AUDIO" object that holds the pool's sound sources. Its listener is the
// one of the current scene's main camera: taken again after every scene load, because the
// camera the pool was built under goes with its scene.
class AudioPresenter : public engine::Component {
    ENGINE_REFLECT(AudioPresenter);

public:
    engine::Ref<engine::AudioListener> AudioListener;

    // The listener of the current main camera; none when there is no main camera or it has none.
    void FollowMainCamera();

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::EventToken sceneLoaded_ = 0;
};

}  // namespace frame
