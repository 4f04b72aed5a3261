/*
 * Times one engine frame under different loads of waiting coroutines. Each benchmark resets the
 * engine, starts 500 tasks or routines, lets at least one frame pass untimed, and then times
 * Engine::Frame alone. The last one adds 1,000 components that move their transforms. They all
 * work on the same static Engine, so the reset at both ends keeps one benchmark's objects and
 * waits out of the next.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"

namespace {

using namespace engine;

constexpr int kWaits = 500;

// A million seconds is more than eleven days, so this stays pending for a whole run.
Task<> LongDelay() { co_await Delay(1.0e6f); }

Task<> Ticking(float seconds) {
    for (;;) co_await Delay(seconds);
}

Task<> EveryFrame() {
    for (;;) co_await NextFrame();
}

Routine StepEveryFrame() {
    for (;;) co_await NextFrame();
}

class Spinner : public Component {
public:
    void Update() override {
        auto t = transform();
        t.SetLocalPosition(t.LocalPosition() + Vector3{0.001f, 0, 0});
    }
};

// One frame with 500 delays pending: the scheduler only looks at the nearest.
void BM_FrameWith500PendingDelays(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < kWaits; ++i) Forget(LongDelay());
    Engine::Frame();
    for (auto _ : state) Engine::Frame();
    Engine::Reset();
}
BENCHMARK(BM_FrameWith500PendingDelays)->Unit(benchmark::kMicrosecond);

// 500 delays of 1 to 30 frames that re-arm when they resume, so some resume every frame.
void BM_FrameResumingStaggeredDelays(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < kWaits; ++i) Forget(Ticking(static_cast<float>(1 + i % 30) / 60.0f));
    // The longest period is 30 frames of 1/60 s, so 60 frames let the tasks resume and re-arm
    // before timing starts.
    Engine::RunFrames(60);
    for (auto _ : state) Engine::Frame();
    Engine::Reset();
}
BENCHMARK(BM_FrameResumingStaggeredDelays)->Unit(benchmark::kMicrosecond);

// The worst case: all 500 resume every frame.
void BM_FrameResuming500NextFrames(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < kWaits; ++i) Forget(EveryFrame());
    Engine::Frame();
    for (auto _ : state) Engine::Frame();
    Engine::Reset();
}
BENCHMARK(BM_FrameResuming500NextFrames)->Unit(benchmark::kMicrosecond);

// The same load as 500 NextFrame tasks, but as routines started on a single plain component, so
// the two timings can be compared.
void BM_FrameStepping500Routines(benchmark::State& state) {
    Engine::Reset();
    auto host = Object::Create("host").AddComponent<Component>();
    for (int i = 0; i < kWaits; ++i) Routines::Start(host.Get(), StepEveryFrame());
    Engine::Frame();
    for (auto _ : state) Engine::Frame();
    Engine::Reset();
}
BENCHMARK(BM_FrameStepping500Routines)->Unit(benchmark::kMicrosecond);

// The frame budget's scene without its tweens: 1,000 updating objects and 500 pending delays.
void BM_FrameOf1000UpdatingWith500Delays(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < 1000; ++i) Object::Create("o").AddComponent<Spinner>();
    for (int i = 0; i < kWaits; ++i) Forget(LongDelay());
    Engine::Frame();
    for (auto _ : state) Engine::Frame();
    Engine::Reset();
}
BENCHMARK(BM_FrameOf1000UpdatingWith500Delays)->Unit(benchmark::kMicrosecond);

}  // namespace
