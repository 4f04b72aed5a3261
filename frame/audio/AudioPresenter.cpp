/*
 * Keeps the pool's object alive across scene loads and takes the listener anew after each one;
 * OnCreate itself does not look for a camera.
 */
#include "frame/audio/AudioPresenter.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(AudioPresenter, "SoundManager.Audio.AudioPresenter") {}

void AudioPresenter::FollowMainCamera() {
    auto camera = engine::Camera::Main();
    AudioListener = camera ? camera->object().GetComponent<engine::AudioListener>() : engine::Ref<engine::AudioListener>{};
}

void AudioPresenter::OnCreate() {
    object().KeepAcrossLoads();
    // The handler holds a Ref, not a bare this, so it does nothing once the component has gone.
    engine::Ref<AudioPresenter> self(this);
    sceneLoaded_ = engine::SceneManager::SceneLoaded().Add([self](engine::Scene, engine::LoadMode) {
        if (self) self->FollowMainCamera();
    });
}

void AudioPresenter::OnDestroy() { engine::SceneManager::SceneLoaded().Remove(sceneLoaded_); }

}  // namespace frame
