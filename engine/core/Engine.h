#pragma once
#include <functional>

namespace engine {

// Points of the frame where facilities plug in, in frame order.
enum class Phase {
    FixedStep,    // after the components' fixed updates of each 0.02 s step (physics)
    EarlyUpdate,  // once per frame before any update: awaited waits resume here
    PreUpdate,    // the interface event system
    Update,       // after the components' updates (routines, tweens)
    LateUpdate,   // after the components' late updates
    EndOfFrame,   // drawing and end-of-frame waits, before scene loads and destroys
};

// The frame loop. Time is whatever delta the caller passes: the game's window loop passes the
// measured time, headless runs and tests a fixed 1/60 s.
class Engine {
public:
    static constexpr float kSteppedDelta = 1.0f / 60.0f;

    // Lower order runs first within a phase. Returns an id for RemoveHook.
    static int AddHook(Phase phase, std::function<void()> hook, int order = 0);
    static void RemoveHook(int id);
    // Runs on Reset so facilities can drop their state; kept across resets.
    static void AddResetHook(std::function<void()> hook);

    // Runs once, before the first frame (or the harness's first scene), the first time it is
    // reached; again after each Reset. Hooks added once the engine has run or been reset (in a
    // test) are dropped by the next Reset; those registered at program start stay.
    static void AddStartupHook(std::function<void()> hook);
    static void RunStartupHooks();

    static void Frame(float unscaledDelta = kSteppedDelta);
    static void RunFrames(int count, float unscaledDelta = kSteppedDelta);
    static void RunSeconds(float seconds, float unscaledDelta = kSteppedDelta);

    static void Pause(bool paused);
    static void Focus(bool focused);
    static void Quit();
    static bool QuitRequested();
    static void RequestQuit();

    // Clears objects, scenes, input, time and facility state.
    static void Reset();
};

}  // namespace engine
