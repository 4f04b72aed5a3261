/*
 * Registers the component and lets each newly created one replace the shared pool, which an engine
 * reset hook lets go again.
 */
#include "frame/audio/AudioManager.h"

#include "engine/core/Engine.h"
#include "engine/scene/Reflection.h"

namespace frame {
namespace {
const bool kResetRegistered = (engine::Engine::AddResetHook([] { AudioManager::audioController.reset(); }), true);
}  // namespace

ENGINE_REGISTER(AudioManager, "SoundManager.Audio.AudioManager") {}

void AudioManager::OnCreate() { audioController = std::make_shared<AudioController>(); }

}  // namespace frame
