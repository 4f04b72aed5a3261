#include <benchmark/benchmark.h>

#include "engine/paint/PaintTexture.h"

#include <cmath>
#include <memory>

namespace {

// A picture with colour everywhere, so every uncovered pixel changes.
std::shared_ptr<const engine::Image> Picture(int side) {
    auto image = std::make_shared<engine::Image>();
    image->width = side;
    image->height = side;
    image->pixels.resize(static_cast<size_t>(side) * static_cast<size_t>(side) * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            auto* p = image->pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(side) + static_cast<size_t>(x)) * 4;
            p[0] = static_cast<std::uint8_t>(x);
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x ^ y);
            p[3] = 255;
        }
    return image;
}

// The easel's session: 10,000 dabs along a child's wandering drag over a 1024 x 1024 picture,
// with the picture as the counter's reference. The reveal brush (0.3 world units on a canvas
// of 100 pixels a unit: 30 px, soft rim) uncovers it; for 1,000 dabs in the middle the sponge
// (0.5 units: 50 px) paints white over it again, and the brush then uncovers that too.
void BM_PaintSession10000Strokes1024(benchmark::State& state) {
    constexpr int kSide = 1024;
    auto picture = Picture(kSide);
    const engine::SphereBrush reveal{engine::BrushMode::Uncover, engine::Color::White(), 30, 0.8f};
    const engine::SphereBrush sponge{engine::BrushMode::Blend, engine::Color::White(), 50, 0.8f};
    std::int64_t changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::PaintTexture texture(kSide, kSide);
        texture.SetBase(picture);
        texture.SetReference(picture);
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            float t = static_cast<float>(i) * 0.01f;
            engine::Vector2 at{512 + 480 * std::sin(t * 1.3f), 512 + 480 * std::sin(t * 0.7f + 1)};
            texture.Paint(i >= 6000 && i < 7000 ? sponge : reveal, at);
        }
        changed = texture.ChangedCount();
        benchmark::DoNotOptimize(changed);
    }
    state.counters["still_hidden"] = static_cast<double>(changed);
}
BENCHMARK(BM_PaintSession10000Strokes1024)->Unit(benchmark::kMillisecond);

}  // namespace
