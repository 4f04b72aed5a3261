/*
 * Fronts the audio system with static calls and keeps no state of its own. Start-up and shutdown
 * swap the backend, while the queries read the system's current backend, play records and voice
 * count.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/detail/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

using detail::AudioSystem;

const char* ToString(PlayKind kind) {
    switch (kind) {
        case PlayKind::Source: return "source";
        case PlayKind::Sound: return "sound";
        case PlayKind::Interface: return "interface sound";
        case PlayKind::Music: return "music";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "?";
}

bool Audio::Init(bool headless) {
    AudioSystem::UseBackend(nullptr);  // closes a device opened before
    if (headless) return false;
    auto device = detail::OpenDeviceBackend();
    if (!device) return false;
    AudioSystem::UseBackend(std::move(device));
    return true;
}

void Audio::Shutdown() {
    // Voices stop first, while the backend that plays them is still installed.
    AudioSystem::StopAll();
    AudioSystem::UseBackend(nullptr);
}

bool Audio::HasDevice() { return AudioSystem::Backend().IsDevice(); }

const char* Audio::BackendName() { return AudioSystem::Backend().Name(); }

const std::vector<PlayRecord>& Audio::PlayLog() { return AudioSystem::Records(); }

void Audio::ClearPlayLog() { AudioSystem::Records().clear(); }

int Audio::VoiceCount() { return AudioSystem::Count(); }

}  // namespace engine
