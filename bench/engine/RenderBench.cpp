/*
 * Times three parts of the renderer: a complete off-screen frame, the sorting of renderers alone,
 * and a headless frame in which nothing is drawn. The benchmarks create objects in the global
 * engine, which Graphics and Engine::Frame then work on without being handed a list, so each one
 * resets the engine first and last. Each also seeds its own generator with a constant, so a
 * repeated run gets the same scene and the same changes.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace {

using namespace engine;

// A picture with soft edges, as a decoded PNG would be.
std::shared_ptr<Texture> Picture(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    // Four bytes a pixel, row by row: in a picture 50 wide, pixel (2, 1) starts at byte 208. The
    // pixels are written through a raw pointer, so MarkDirty has to follow the last write.
    auto t = Texture::Create(w, h, "picture");
    auto px = t->Pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // A border three pixels wide gets alpha 96 instead of 255, so the sprites have partly
            // transparent pixels to blend.
            bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p[0] = r;
            p[1] = g;
            p[2] = b;
            p[3] = edge ? 96 : 255;
        }
    t->MarkDirty();
    return t;
}

// Sprites lie at z = 0, so the camera stands back at z = -10. The benchmark that only sorts does
// without one.
Ref<Camera> MainCamera() {
    auto o = Object::Create("Main Camera");
    o.SetTag(Camera::kMainTag);
    o.transform().SetPosition({0, 0, -10});
    return o.AddComponent<Camera>();
}

// A room's worth and more: 1,500 sprites over a 2340 x 1080 view, half with pictures and half
// stand-ins, one in ten turned, orders from the height rule. Each frame a few move in the order
// (what dragging and walking do) before the frame is drawn.
void BM_DrawFrameOf1500SortedSprites(benchmark::State& state) {
    Engine::Reset();
    if (!Graphics::OpenOffscreen(2340, 1080)) {
        state.SkipWithError("no off-screen surface");
        return;
    }
    MainCamera();
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(-11.0f, 11.0f), y(-5.0f, 5.0f);
    std::vector<std::shared_ptr<Sprite>> pictures, standIns;
    for (int i = 0; i < 24; ++i) {
        int w = 40 + static_cast<int>(rng() % 80), h = 40 + static_cast<int>(rng() % 80);
        pictures.push_back(Sprite::Create(Picture(w, h, static_cast<std::uint8_t>(rng()),
                                                  static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()))));
        standIns.push_back(
            Sprite::CreateStandIn("prop_" + std::to_string(i), {static_cast<float>(w), static_cast<float>(h)}));
    }
    std::vector<Ref<SpriteRenderer>> renderers;
    for (int i = 0; i < 1500; ++i) {
        auto o = Object::Create("sprite");
        Vector3 p{x(rng), y(rng), 0};
        o.transform().SetPosition(p);
        if (i % 10 == 0) o.transform().SetEulerAngles({0, 0, static_cast<float>(rng() % 360)});
        auto r = o.AddComponent<SpriteRenderer>();
        r->SetSprite(i % 2 ? pictures[i % pictures.size()] : standIns[i % standIns.size()]);
        // The lower a sprite, the higher its order: y = 2.5 gives 450, and y from -5 to 5 spans
        // 1200 down to 200.
        r->SetSortingOrder(static_cast<int>((7 - p.y) * 100));
        renderers.push_back(r);
    }
    Graphics::DrawFrame();  // uploads and paints the stand-ins once
    size_t next = 0;
    for (auto _ : state) {
        for (int k = 0; k < 8; ++k) {
            // next carries on from frame to frame, so eight different renderers change each time
            // and the whole set has had a turn after 188 frames.
            auto& r = renderers[next++ % renderers.size()];
            r->SetSortingOrder(static_cast<int>(rng() % 1200));
        }
        Graphics::DrawFrame();
    }
    // Read before Close, while the last frame's count still stands.
    state.counters["drawn"] = Graphics::LastDrawnCount();
    Graphics::Close();
    Engine::Reset();
}
BENCHMARK(BM_DrawFrameOf1500SortedSprites)->Unit(benchmark::kMillisecond);

// Sorting 2,000 renderers after range(0) of them changed order.
void BM_Sort2000Renderers(benchmark::State& state) {
    Engine::Reset();
    std::mt19937 rng(5);
    std::vector<Ref<SpriteRenderer>> renderers;
    for (int i = 0; i < 2000; ++i) {
        auto r = Object::Create("r").AddComponent<SpriteRenderer>();
        // The remainder is made signed before 50 is taken off; in unsigned arithmetic small values
        // would wrap round. Orders run from -50 to 1999.
        r->SetSortingOrder(static_cast<int>(rng() % 2050) - 50);
        renderers.push_back(r);
    }
    // Puts the random starting order right outside the timing, so the loop measures sorting again
    // after a known number of changes.
    Graphics::SortRenderers();
    const auto changes = static_cast<size_t>(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < changes; ++k)
            renderers[next++ % renderers.size()]->SetSortingOrder(static_cast<int>(rng() % 2050) - 50);
        Graphics::SortRenderers();
    }
    Engine::Reset();
}
// 0 shows the cost when nothing changed, and 2000 gives every renderer a new order on each pass.
BENCHMARK(BM_Sort2000Renderers)->Arg(0)->Arg(10)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);

// A headless frame of a room's worth of sprites, each three objects below the room's root, that
// nothing draws: culling and visibility alone. range(0) of them move every frame.
void BM_HeadlessFrameOf2000Sprites(benchmark::State& state) {
    Engine::Reset();
    MainCamera();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-14.0f, 14.0f), y(-6.0f, 6.0f);
    auto sprite = Sprite::CreateStandIn("prop", {80, 80});
    Object room = Object::Create("room");
    std::vector<Object> items;
    // Twenty shelves of 100 make the 2,000 sprites. The scale sits on the shelf, the position on
    // the holder and the turn on the item, so an item's place in the world depends on its whole
    // chain of parents.
    for (int shelf = 0; shelf < 20; ++shelf) {
        Object s = Object::Create("shelf");
        s.transform().SetParent(room.transform());
        s.transform().SetLocalScale({1.1f, 1.1f, 1});
        for (int i = 0; i < 100; ++i) {
            Object holder = Object::Create("holder");
            holder.transform().SetParent(s.transform());
            holder.transform().SetLocalPosition({x(rng), y(rng), 0});
            Object item = Object::Create("item");
            item.transform().SetParent(holder.transform());
            item.transform().SetLocalEulerAngles({0, 0, static_cast<float>(rng() % 360)});
            item.AddComponent<SpriteRenderer>()->SetSprite(sprite);
            items.push_back(item);
        }
    }
    // The first frame after building is left out of the timing.
    Engine::Frame();
    const auto moving = static_cast<size_t>(state.range(0));
    size_t next = 0;
    for (auto _ : state) {
        // With 100 moving, each item gets a turn once in 20 frames. The shifts add up, so items
        // drift slowly as the run goes on.
        for (size_t k = 0; k < moving; ++k) items[next++ % items.size()].transform().Translate({0.01f, 0, 0});
        Engine::Frame();
    }
    Engine::Reset();
}
BENCHMARK(BM_HeadlessFrameOf2000Sprites)->Arg(0)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
