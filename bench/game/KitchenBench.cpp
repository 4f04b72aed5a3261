#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "world/Level.h"

namespace {

constexpr int kFramesPerDrag = 60;
constexpr float kScreenWidth = 2340, kScreenHeight = 1080;

struct Quiet {
    Quiet() { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    ~Quiet() { engine::Log::SetConsoleLevel(engine::LogLevel::Message); }
};

// The kitchen as authored, a finger dragging its cup. Every iteration is one whole frame: the
// first frame of a drag picks the cup under the new finger, the others carry it on (argument 0:
// across the middle of the screen, one way and then back; 1: to a screen edge, so the room
// scrolls, the edge changing with each drag). The cup passes the props' cells, the machines and
// decorations run their routines and tweens, and the draw list is sorted; nothing is drawn.
// Between drags, untimed, the cup is let go and falls where the finger left it.
void BM_KitchenFrameWhileDraggingACup(benchmark::State& bench) {
    Quiet quiet;
    engine::Harness harness;
    engine::Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    if (!harness.LoadScene("Kitchen")) return bench.SkipWithError("the kitchen did not load");
    harness.StepSeconds(2);
    auto level = world::Level::Instance();
    if (!level || !level->IsBuilt()) return bench.SkipWithError("the kitchen was not built");
    engine::Object cup = engine::Object::Find("Cup");
    if (!cup) return bench.SkipWithError("the kitchen has no cup");
    const bool atEdge = bench.range(0) == 1;
    const float y = kScreenHeight * 0.45f;
    int frame = 0, drag = 0, carried = 0;
    engine::Vector2 finger;
    engine::Vector3 pressedAt;
    for (auto _ : bench) {
        int step = frame % kFramesPerDrag;
        bool forth = drag % 2 == 0;
        if (step == 0) {
            bench.PauseTiming();
            if (frame > 0) {
                engine::Vector3 now = cup.transform().Position();
                if (std::abs(now.x - pressedAt.x) + std::abs(now.y - pressedAt.y) > 3) ++carried;
                engine::Input::TouchUp(0, finger);
                harness.StepSeconds(1);
            }
            pressedAt = cup.transform().Position();
            engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(pressedAt);
            finger = {p.x, p.y};
            bench.ResumeTiming();
            engine::Input::TouchDown(0, finger);
        } else {
            float t = static_cast<float>(step) / (kFramesPerDrag - 1);
            if (atEdge)
                finger = {forth ? 40.0f : kScreenWidth - 40, y};
            else
                finger = {kScreenWidth * (forth ? 0.2f + 0.6f * t : 0.8f - 0.6f * t), y};
            engine::Input::TouchMove(0, finger);
        }
        engine::Engine::Frame(engine::Time::FixedDeltaTime());
        engine::Graphics::SortRenderers();
        if (++frame % kFramesPerDrag == 0) ++drag;
    }
    if (!cup) return bench.SkipWithError("the cup was lost");
    // The share of drags that carried the cup across the screen: 1 when the finger held it.
    if (drag > 0) bench.counters["carried"] = static_cast<double>(carried) / drag;
}
BENCHMARK(BM_KitchenFrameWhileDraggingACup)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The kitchen's load and build: the scene file read, every prop template placed, and the
// ordered build of the room with the props' set-up in its first frame.
void BM_KitchenLoadAndBuild(benchmark::State& bench) {
    Quiet quiet;
    engine::Harness harness;
    engine::Screen::SetSize(static_cast<int>(kScreenWidth), static_cast<int>(kScreenHeight));
    if (!harness.LoadScene("Kitchen")) return bench.SkipWithError("the kitchen did not load");
    harness.Step(2);
    for (auto _ : bench) {
        engine::SceneManager::LoadSceneNow("Kitchen");
        engine::Engine::Frame(engine::Time::FixedDeltaTime());
        benchmark::DoNotOptimize(world::Level::Instance()->IsBuilt());
    }
}
BENCHMARK(BM_KitchenLoadAndBuild)->Unit(benchmark::kMillisecond);

}  // namespace
