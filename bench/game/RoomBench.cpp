#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/harness/Harness.h"
#include "engine/render/Graphics.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneData.h"
#include "objects/Item.h"
#include "world/DragHandler.h"
#include "world/Level.h"

namespace {

constexpr int kDraggables = 300;
constexpr int kProps = 50;

// A 60-unit room: 300 draggable objects in rows over the floor band and 50 props up the wall.
std::string BigRoom() {
    nlohmann::json items = nlohmann::json::array(), props = nlohmann::json::array(), ids = nlohmann::json::array();
    for (int i = 0; i < kDraggables; ++i) {
        float x = -28.0f + static_cast<float>(i % 50) * 1.15f, y = -4.8f + static_cast<float>(i / 50) * 0.6f;
        int id = 1000 + i;
        ids.push_back(id);
        items.push_back({{"name", "item " + std::to_string(i)},
                         {"position", {x, y, 0}},
                         {"components",
                          {{{"type", "Engine.SpriteRenderer"}, {"fields", {{"sprite", "sprites/bench/item#80x80"}}}},
                           {{"type", "Engine.BoxCollider"}, {"fields", {{"size", {0.8, 0.8}}, {"isTrigger", true}}}},
                           {{"type", "Sandbox.Gameplay.Items.Item"}, {"id", id}}}}});
    }
    for (int i = 0; i < kProps; ++i)
        props.push_back({{"name", "prop " + std::to_string(i)},
                         {"position", {-28.0f + static_cast<float>(i) * 1.15f, static_cast<float>(i % 5), 0}},
                         {"components",
                          {{{"type", "Engine.SpriteRenderer"}, {"fields", {{"sprite", "sprites/bench/prop#150x150"}}}},
                           {{"type", "Sandbox.Gameplay.ObjectLayer"}, {"fields", {{"_offsetLayer", -400}}}}}}});
    nlohmann::json room = {{"name", "Room"},
                           {"components", {{{"type", "Sandbox.Gameplay.Level"}, {"fields", {{"_length", 60}, {"_idScense", 9}, {"_items", ids}}}}}},
                           {"children", {{{"name", "Items"}, {"children", items}}, {{"name", "Props"}, {"children", props}}}}};
    nlohmann::json camera = {{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}}, {"components", {{{"type", "Engine.Camera"}}}}};
    return nlohmann::json{{"objects", {camera, room}}}.dump();
}

struct Quiet {
    Quiet() { engine::Log::SetConsoleLevel(engine::LogLevel::Error); }
    ~Quiet() { engine::Log::SetConsoleLevel(engine::LogLevel::Message); }
};

// One frame with a finger dragging an object: the touch pick of a new finger, the drag step, the
// edge scroll (argument 1: the finger at the screen's left edge; 0: mid-screen, no scroll) and
// the physics step, then the draw-list sort. Each iteration is two frames (the press, then the
// first drag step); "frame" is the time of one.
void BM_RoomFrameWhileDragging(benchmark::State& bench) {
    Quiet quiet;
    engine::Harness harness;
    engine::Screen::SetSize(2340, 1080);
    if (!harness.LoadSceneFromString(BigRoom(), "BigRoom")) return bench.SkipWithError("the room did not load");
    harness.Step(2);
    auto level = world::Level::Instance();
    if (!level || !level->IsBuilt()) return bench.SkipWithError("the room was not built");
    bool atEdge = bench.range(0) == 1;
    int finger = 0;
    for (auto _ : bench) {
        // The object in the front row nearest the left edge, under the finger at the screen edge.
        auto item = level->Items()[static_cast<size_t>(finger % 40 + 5)];
        engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint(item->transform().Position());
        engine::Input::TouchDown(finger, {p.x, p.y});
        engine::Engine::Frame(engine::Time::FixedDeltaTime());
        engine::Input::TouchMove(finger, {atEdge ? 2.0f : p.x + 40, p.y});
        engine::Engine::Frame(engine::Time::FixedDeltaTime());
        engine::Graphics::SortRenderers();
        bench.PauseTiming();
        engine::Input::TouchUp(finger);
        engine::Engine::Frame(engine::Time::FixedDeltaTime());
        level->transform().SetPosition({0, 0, 0});
        ++finger;
        bench.ResumeTiming();
    }
    bench.counters["frame"] = benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoomFrameWhileDragging)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// A room build: loading the 350-object room scene and its ordered build in its first frame.
void BM_RoomLoadAndBuild(benchmark::State& bench) {
    Quiet quiet;
    engine::Harness harness;
    engine::SceneData::AddScene("BigRoom", BigRoom());
    for (auto _ : bench) {
        engine::SceneManager::LoadSceneNow("BigRoom");
        engine::Engine::Frame();
        benchmark::DoNotOptimize(world::Level::Instance()->IsBuilt());
    }
}
BENCHMARK(BM_RoomLoadAndBuild)->Unit(benchmark::kMillisecond);

// The same room's frame with no finger down, for comparison: what the engine spends on it.
void BM_RoomFrameIdle(benchmark::State& bench) {
    Quiet quiet;
    engine::Harness harness;
    engine::Screen::SetSize(2340, 1080);
    if (!harness.LoadSceneFromString(BigRoom(), "BigRoom")) return bench.SkipWithError("the room did not load");
    harness.Step(2);
    for (auto _ : bench) engine::Engine::Frame(engine::Time::FixedDeltaTime());
}
BENCHMARK(BM_RoomFrameIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
