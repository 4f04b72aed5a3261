/*
 * Times an engine frame with 200 endless tweens, first alone and then beside 1,000 moving objects
 * and 500 pending delays. Both benchmarks build the tweens with Make200Tweens, run two frames
 * untimed, and time only the frames after that. Engine's static state is shared between them,
 * hence the reset before and after.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/task/Wait.h"
#include "engine/tween/Tweens.h"

namespace {

class Drifter : public engine::Component {
public:
    void Update() override {
        auto t = transform();
        t.SetLocalPosition(t.LocalPosition() + engine::Vector3{0.001f, 0, 0});
    }
};

// 200 endless tweens of the kinds the game runs most: moves, scales, turns, fades, sequences.
void Make200Tweens() {
    using engine::Tweens;
    // Five tweens a round give 200 in 40 rounds; a sequence counts as one, so the two moves inside
    // it come on top.
    for (int i = 0; i < 40; ++i) {
        auto a = engine::Object::Create("a").transform();
        auto b = engine::Object::Create("b").transform();
        Tweens::Move(a, {1, 2, 0}, 0.7f).SetLoops(-1, engine::LoopType::Yoyo);
        Tweens::Scale(a, 1.2f, 0.4f).SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
        Tweens::RotateLocal(b, -360, 2, engine::RotateMode::Beyond360).SetEase(engine::Ease::Linear).SetLoops(-1);
        Tweens::MoveLocalY(b, 3, 0.5f).SetEase(engine::Ease::OutBack).SetLoops(-1, engine::LoopType::Yoyo);
        Tweens::CreateSequence()
            .Append(Tweens::MoveLocalX(b, 2, 0.3f))
            .AppendCallback([] {})
            .Append(Tweens::MoveLocalX(b, 0, 0.3f))
            .SetLoops(-1);
    }
}

engine::Task<> WaitLong() { co_await engine::Delay(1e6f); }

void BM_FrameOf200Tweens(benchmark::State& state) {
    engine::Engine::Reset();
    Make200Tweens();
    engine::Engine::RunFrames(2);
    for (auto _ : state) engine::Engine::Frame();
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameOf200Tweens)->Unit(benchmark::kMicrosecond);

// The frame budget: 1,000 updating objects, 200 running tweens and 500 pending delays.
void BM_FrameOf1000Objects200Tweens500Delays(benchmark::State& state) {
    engine::Engine::Reset();
    for (int i = 0; i < 1000; ++i) engine::Object::Create("o").AddComponent<Drifter>();
    Make200Tweens();
    std::vector<engine::Task<>> delays;
    for (int i = 0; i < 500; ++i) delays.push_back(WaitLong());
    engine::Engine::RunFrames(2);
    for (auto _ : state) engine::Engine::Frame();
    // Destroys the tasks before the engine is reset. Left to the end of the scope, they would be
    // destroyed after it.
    delays.clear();
    engine::Engine::Reset();
}
BENCHMARK(BM_FrameOf1000Objects200Tweens500Delays)->Unit(benchmark::kMicrosecond);

}  // namespace
