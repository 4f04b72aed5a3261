#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine::detail {

// Where voices are heard. The voice table decides when a voice starts, loops and ends; a
// backend only mirrors it, so every backend keeps the same timing.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;
    virtual bool IsDevice() const = 0;
    virtual void Start(int voice, const AudioClip& clip, bool loop, float gain) = 0;
    virtual void Stop(int voice) = 0;
    // The voice ran to its end: the tail may play out unless the output still loops it.
    virtual void End(int voice) = 0;
    // A looping voice went round; the output must be looping too.
    virtual void Wrap(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void SetGain(int voice, float gain) = 0;
};

// Plays nothing; what headless runs and tests use.
class SilentBackend final : public AudioBackend {
public:
    const char* Name() const override { return "silent"; }
    bool IsDevice() const override { return false; }
    void Start(int, const AudioClip&, bool, float) override {}
    void Stop(int) override {}
    void End(int) override {}
    void Wrap(int) override {}
    void SetPaused(int, bool) override {}
    void SetGain(int, float) override {}
};

// SDL2_mixer on an audio device; none (logged) when no real device opens. A dummy or disk
// driver counts as no device unless acceptDummy (tests of this backend).
std::unique_ptr<AudioBackend> OpenDeviceBackend(bool acceptDummy = false);

}  // namespace engine::detail
