#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

struct HarnessOptions {
    uint64_t seed = 1;   // the global random generator's seed
    bool strict = true;  // unknown fields and members in scene data are errors
};

// Runs the engine headless for a test: a clean engine with scene data installed and a fixed
// seed, frames stepped 1/60 s at a time, input injected through the device path, and every
// log line kept. Tears everything down when it goes.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // From assets/scenes, or from JSON text under a name; false (logged) when it cannot load.
    // The first load runs the start-up hooks before it, as the game does.
    bool LoadScene(const std::string& name);
    bool LoadSceneFromString(const std::string& json, const std::string& name = "HarnessScene");

    void Step(int frames = 1);
    void StepSeconds(float seconds);

    // Input reaches the game when the next frame begins. Positions are screen pixels.
    void TouchDown(int finger, Vector2 pixels);
    void TouchMove(int finger, Vector2 pixels);
    void TouchUp(int finger, Vector2 pixels);
    // Down, a frame, up, a frame.
    void Tap(Vector2 pixels, int finger = 0);
    // The back key, down for the next frame and up the one after.
    void PressBack();

    const LogCapture& Logs() const { return log_; }
    bool Logged(std::string_view fragment) const { return log_.ContainsPart(fragment); }
    int WarningCount() const { return log_.CountAtLeast(LogLevel::Warning); }

    // The first active object with this name.
    Object Find(std::string_view name) const { return Object::Find(name); }

private:
    LogCapture log_;
};

}  // namespace engine
