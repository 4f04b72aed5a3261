#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiImage.h"

namespace {

using namespace engine;

Ref<RectTransform> Element(const std::string& name, Transform parent, Vector2 position, Vector2 size) {
    Object o = Object::Create(name, parent);
    auto rect = o.AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// A phone screen with one canvas of 300 elements: a full-screen backdrop, 14 row panels of up to
// 20 buttons (an image and a button each) and a few overlays; stacked piles every button on the
// screen's centre instead. Returns the event system.
Ref<EventSystem> Build(bool stacked) {
    Engine::Reset();
    Screen::SetSize(2340, 1080);
    Object es = Object::Create("EventSystem");
    auto system = es.AddComponent<EventSystem>();
    es.AddComponent<TouchInputModule>();
    Object root = Object::Create("Canvas");
    root.AddComponent<Canvas>();
    root.AddComponent<GraphicRaycaster>();
    int count = 0;
    auto backdrop = Element("Backdrop", root.transform(), {}, {2340, 1080});
    backdrop->object().AddComponent<UiImage>();
    ++count;
    for (int row = 0; row < 14; ++row) {
        Vector2 rowAt = stacked ? Vector2{} : Vector2{0, 480 - row * 70.0f};
        auto panel = Element("Row" + std::to_string(row), root.transform(), rowAt, {2300, 66});
        panel->object().AddComponent<UiImage>()->SetRaycastTarget(false);
        ++count;
        for (int i = 0; i < 20 && count < 299; ++i) {
            Vector2 at = stacked ? Vector2{} : Vector2{-1100 + i * 110.0f, 0};
            auto button = Element("Button", panel->transform(), at, {100, 60});
            button->object().AddComponent<UiImage>();
            button->object().AddComponent<Button>();
            ++count;
        }
    }
    while (count < 300) {
        Element("Overlay", root.transform(), {900, -400}, {200, 100})->object().AddComponent<UiImage>();
        ++count;
    }
    Engine::Frame();
    return system;
}

// The query the input module makes for every pointer every frame: the front hit.
void BM_UiRaycast300Elements(benchmark::State& state) {
    auto system = Build(state.range(0) != 0);
    // On a button of the seventh row, or on the pile.
    Vector2 probe = state.range(0) ? Vector2{1170, 540} : Vector2{1170 - 1100 + 5 * 110, 540 + 480 - 6 * 70};
    for (auto _ : state) benchmark::DoNotOptimize(system->RaycastFirst(probe));
    state.counters["hit"] = system->RaycastFirst(probe).object.Name() == "Button";
    Engine::Reset();
}
BENCHMARK(BM_UiRaycast300Elements)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Every hit, sorted front to back.
void BM_UiRaycastAll300Elements(benchmark::State& state) {
    auto system = Build(state.range(0) != 0);
    Vector2 probe = state.range(0) ? Vector2{1170, 540} : Vector2{1170 - 1100 + 5 * 110, 540 + 480 - 6 * 70};
    for (auto _ : state) benchmark::DoNotOptimize(system->RaycastAll(probe).size());
    state.counters["hits"] = static_cast<double>(system->RaycastAll(probe).size());
    Engine::Reset();
}
BENCHMARK(BM_UiRaycastAll300Elements)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One canvas pass over the same tree: placement, lists and size checks.
void BM_UiCanvasPass300Elements(benchmark::State& state) {
    Build(false);
    for (auto _ : state) Canvas::ForceUpdateCanvases();
    Engine::Reset();
}
BENCHMARK(BM_UiCanvasPass300Elements)->Unit(benchmark::kMicrosecond);

}  // namespace
