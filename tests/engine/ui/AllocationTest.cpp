/*
 * Replaces the global plain new and delete with malloc-backed versions that count requests while a
 * flag is up, and uses the count to check that warm UI raycasts, canvas updates and frame drawing
 * request no memory through them. Each test builds its scene, runs it once uncounted so that
 * buffers can reach their size, zeroes the counter, and raises the flag only around the measured
 * calls.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "UiFixture.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

// Counts allocations while a test asks; everything else goes straight to malloc. Every plain
// form is replaced so that each new meets its own delete.
namespace {
// A request for zero bytes becomes one byte, because malloc(0) may return null and the throwing
// forms would take that for exhausted memory.
void* Allocate(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
}  // namespace

void* operator new(std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = Allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace engine::uitest {
namespace {

using AllocationTest = UiTest;

TEST_F(AllocationTest, RaycastsAndDrawListsAllocateNothingOnceWarm) {
    auto canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 60; ++i) {
        auto image = MakeImage("Button", canvas->transform(), {-1000 + 35.0f * i, 0}, {30, 30});
        image->object().AddComponent<Button>();
        image->SetCornerRadii({5, 5, 5, 5});
    }
    Engine::RunFrames(3);
    system->RaycastAll({1170, 540});
    g_allocations = 0;
    g_counting = true;
    // Button i is centred at canvas x -1000 + 35i, which is pixel 170 + 35i on a screen 2340 wide,
    // so each pass aims at the middle of another button.
    for (int i = 0; i < 50; ++i) {
        system->RaycastFirst({170.0f + 35 * i, 540});
        system->RaycastAll({170.0f + 35 * i, 540});
    }
    Canvas::ForceUpdateCanvases();
    // Counting stops before the assertion, so nothing the test framework allocates is added.
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

TEST_F(AllocationTest, DrawingAFrameOfElementsAllocatesNothingOnceWarm) {
    ASSERT_TRUE(Graphics::OpenOffscreen(400, 300));
    auto canvas = MakeCanvas("Canvas");
    for (int i = 0; i < 10; ++i) {
        auto image = MakeImage("Panel", canvas->transform(), {-180 + 40.0f * i, 0}, {30, 60});
        image->SetCornerRadii({i * 2.0f, 0, i * 2.0f, 0});
        if (i % 3 == 0) {
            image->SetType(ImageType::Filled);
            image->SetFillAmount(0.4f);
        }
    }
    auto label = MakeRect("Text", canvas->transform(), {0, 100}, {300, 60})->object().AddComponent<Label>();
    label->SetText("Hello");
    Engine::RunFrames(2);
    // The first draw is the uncounted warm-up; the second draws the same unchanged scene.
    Graphics::DrawFrame();
    g_allocations = 0;
    g_counting = true;
    Graphics::DrawFrame();
    g_counting = false;
    EXPECT_EQ(g_allocations.load(), 0);
    Graphics::Close();
}

}  // namespace
}  // namespace engine::uitest
