#pragma once
#include <cstdint>

namespace engine {

// Frame time as the game reads it. The engine's frame loop advances it; nothing else writes.
class Time {
public:
    static float DeltaTime();          // scaled; the fixed step while physics steps run
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();     // 0.02 s
    static float SinceStart();         // scaled seconds since the engine started
    static float UnscaledSinceStart();
    static double SinceStartAsDouble();
    static int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool InFixedStep();
    static int64_t UnixSeconds();       // wall clock, UTC
    static int64_t WallMilliseconds();  // wall clock

    // Frame loop only.
    struct State;
    static State& Mutable();
};

struct Time::State {
    float delta = 0;
    float unscaledDelta = 0;
    float fixedDelta = 0.02f;
    double time = 0;
    double unscaledTime = 0;
    int64_t frame = 0;
    float scale = 1;
    int targetFrameRate = 60;
    bool inFixed = false;
    double fixedTime = 0;
};

}  // namespace engine
