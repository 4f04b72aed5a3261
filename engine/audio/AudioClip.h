#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct ClipAccess;
}

// A sound asset: a WAV or OGG file under assets/audio, or a generated tone. Clips are shared:
// loading the same resource path again while it is in use gives the same clip.
class AudioClip {
public:
    // The length of the tone that stands in for a clip whose file is missing or unreadable.
    static constexpr float kStandInLength = 0.25f;

    // "sounds/click" reads assets/audio/sounds/click.wav, else .ogg (an extension given is
    // used as is). Never none: a missing or unreadable file gives a stand-in tone, logged once
    // per path.
    static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
    // Whether Load would find a file for the path (rather than make a stand-in).
    static bool Exists(std::string_view resourcePath);
    // A generated sine tone; what stand-ins are made of, and handy in tests.
    static std::shared_ptr<AudioClip> Tone(std::string_view name, float seconds, float hz = 440.0f);

    // The file name without folders and extension ("click"); clips are found by it.
    const std::string& Name() const { return name_; }
    const std::string& ResourcePath() const { return path_; }
    float Length() const { return length_; }  // seconds
    int Frequency() const { return frequency_; }
    int Channels() const { return channels_; }
    int64_t Frames() const { return frames_; }
    bool IsStandIn() const { return standIn_; }
    bool IsGenerated() const { return file_.empty(); }

    struct Private;  // construction goes through Load and Tone
    explicit AudioClip(const Private&);

private:
    friend struct detail::ClipAccess;
    std::string name_;
    std::string path_;
    std::filesystem::path file_;  // empty for generated tones
    float toneHz_ = 0;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    int64_t frames_ = 0;
    bool standIn_ = false;
    // Decoded data of the device backend, made on first play.
    mutable std::shared_ptr<void> deviceData_;
};

}  // namespace engine
