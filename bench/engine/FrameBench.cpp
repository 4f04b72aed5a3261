/*
 * Times a whole engine frame over 1,000 components that each move themselves, and fetching one
 * component through its handle. Both benchmarks reset the shared engine before and after, so
 * neither sees the other's objects.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override {
        auto t = transform();
        t.SetLocalPosition(t.LocalPosition() + engine::Vector3{0.001f, 0, 0});
    }
};

void BM_FrameOf1000Updating(benchmark::State& state) {
    engine::Engine::Reset();
    for (int i = 0; i < 1000; ++i) engine::Object::Create("o").AddComponent<Spinner>();
    // Run once untimed, to keep first-frame work out of the measurement.
    engine::Engine::Frame();
    for (auto _ : state) engine::Engine::Frame();
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameOf1000Updating)->Unit(benchmark::kMicrosecond);

void BM_HandleDeref(benchmark::State& state) {
    engine::Engine::Reset();
    auto ref = engine::Object::Create("o").AddComponent<Spinner>();
    for (auto _ : state) benchmark::DoNotOptimize(ref.Get());
    engine::Engine::Reset();
}
BENCHMARK(BM_HandleDeref);

}  // namespace
