// Audio assets through the asset registry, by paths relative to the assets folder:
//   "audio/sounds/click"          a clip (AudioClip::Load("sounds/click"))
//   "audio/mixers/main"           a mixer
//   "audio/mixers/main#Music"     a group of that mixer
//   "audio/mixers/main#Menu"      a snapshot of that mixer
// The leading "audio/" may be left out.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"

namespace engine {
namespace {

std::string InAudio(const std::string& path) { return path.starts_with("audio/") ? path.substr(6) : path; }

// The mixer and the name after '#'; none (logged) when either is missing.
template <class Part>
std::shared_ptr<Part> MixerPart(const std::string& path, const char* what,
                                Part (AudioMixer::*find)(std::string_view) const) {
    auto hash = path.find('#');
    if (hash == std::string::npos) {
        Log::Error("Audio " + std::string(what) + " '" + path + "' does not name one: mixer#name");
        return nullptr;
    }
    auto mixer = AudioMixer::Load(InAudio(path.substr(0, hash)));
    if (!mixer) return nullptr;
    auto part = ((*mixer).*find)(path.substr(hash + 1));
    if (!part) {
        Log::Error("Audio mixer '" + mixer->Name() + "' has no " + what + " '" + path.substr(hash + 1) + "'");
        return nullptr;
    }
    return std::make_shared<Part>(part);
}

// Whether an authored reference names a group or snapshot that its mixer has.
template <class Part>
bool MixerPartExists(const std::string& path, Part (AudioMixer::*find)(std::string_view) const) {
    auto hash = path.find('#');
    if (hash == std::string::npos) return false;
    std::string mixerPath = InAudio(path.substr(0, hash));
    if (!Assets::Exists("audio/" + mixerPath)) return false;
    auto mixer = AudioMixer::Load(mixerPath);
    return mixer && static_cast<bool>(((*mixer).*find)(path.substr(hash + 1)));
}

const bool registered = [] {
    Assets::RegisterLoader<AudioClip>([](const std::string& path) { return AudioClip::Load(InAudio(path)); },
                                      [](const std::string& path) { return AudioClip::Exists(InAudio(path)); });
    Assets::RegisterLoader<AudioMixer>([](const std::string& path) { return AudioMixer::Load(InAudio(path)); });
    Assets::RegisterLoader<AudioMixerGroup>(
        [](const std::string& path) { return MixerPart<AudioMixerGroup>(path, "group", &AudioMixer::FindGroup); },
        [](const std::string& path) { return MixerPartExists<AudioMixerGroup>(path, &AudioMixer::FindGroup); });
    Assets::RegisterLoader<AudioMixerSnapshot>(
        [](const std::string& path) {
            return MixerPart<AudioMixerSnapshot>(path, "snapshot", &AudioMixer::FindSnapshot);
        },
        [](const std::string& path) { return MixerPartExists<AudioMixerSnapshot>(path, &AudioMixer::FindSnapshot); });
    return true;
}();

}  // namespace
}  // namespace engine
