/*
 * Serves clock readings from one shared state that the frame loop writes through Mutable(), so
 * frame readings hold still between its writes, while the two wall-clock calls ask the system
 * clock directly.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

Time::State& Time::Mutable() {
    static State state;
    return state;
}

float Time::DeltaTime() { return Mutable().inFixed ? Mutable().fixedDelta : Mutable().delta; }
float Time::UnscaledDeltaTime() { return Mutable().unscaledDelta; }
float Time::FixedDeltaTime() { return Mutable().fixedDelta; }
float Time::SinceStart() { return static_cast<float>(Mutable().time); }
float Time::UnscaledSinceStart() { return static_cast<float>(Mutable().unscaledTime); }
double Time::SinceStartAsDouble() { return Mutable().time; }
int64_t Time::FrameCount() { return Mutable().frame; }
float Time::TimeScale() { return Mutable().scale; }
// A negative scale is stored as 0: passing -0.5 leaves TimeScale() at 0, while large values pass
// unchanged.
void Time::SetTimeScale(float scale) { Mutable().scale = scale < 0 ? 0 : scale; }
int Time::TargetFrameRate() { return Mutable().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { Mutable().targetFrameRate = fps; }
bool Time::InFixedStep() { return Mutable().inFixed; }

int64_t Time::UnixSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Time::WallMilliseconds() {
    using namespace std::chrono;
    // The system clock can be set back, so a later reading may be smaller than an earlier one.
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
