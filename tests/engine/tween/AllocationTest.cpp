/*
 * Replaces the program's global operator new and delete with malloc and free versions that bump
 * one atomic counter, then uses that counter to compare frames with and without tweens. The test
 * first measures what ten frames cost on their own, then starts endless tweens of several kinds
 * and expects ten more frames to cost exactly the same.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tweens.h"
#include "tests/engine/tween/TweenTestSupport.h"

// Counts every allocation of this test program, to show that running tweens allocate nothing.
// Aligned forms are left to the library: they pair among themselves.
namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    ++gAllocations;
    // malloc(0) may return null, which would be taken for a failure here, so a request for zero
    // bytes asks for one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Forwarding to the single form counts an array once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace engine {
namespace {

class TweenAllocationTest : public testing::TweenFixture {};

long AllocationsOver(int frames) {
    long before = gAllocations.load();
    Engine::RunFrames(frames);
    return gAllocations.load() - before;
}

TEST_F(TweenAllocationTest, RunningTweensAllocateNothingPerFrame) {
    Tweens::DelayedCall(0, [] {});
    Engine::RunFrames(3);
    long frameAlone = AllocationsOver(10);  // whatever the frame loop itself costs

    int ticks = 0;
    for (int i = 0; i < 50; ++i) {
        auto t = Object::Create("o").transform();
        Tweens::Move(t, {1, 2, 0}, 0.3f).SetLoops(-1, LoopType::Yoyo).OnUpdate([&] { ++ticks; });
        Tweens::RotateLocal(t, -360, 0.5f, RotateMode::Beyond360).SetLoops(-1);
        Tweens::Path(t, {{1, 0, 0}, {1, 1, 0}}, 0.4f, {PathType::CatmullRom, true, 5, 0.01f}).SetLoops(-1);
        Tweens::CreateSequence()
            .Append(Tweens::Scale(t, 2.0f, 0.1f))
            .AppendCallback([&] { ++ticks; })
            .Append(Tweens::Scale(t, 1.0f, 0.1f))
            .SetLoops(-1);
    }
    // Creating the tweens and running their first frames may allocate, so both stay out of the
    // count. The sequence callback at 0.1, due in the seventh frame, still falls inside the ten
    // measured ones.
    Engine::RunFrames(3);
    EXPECT_EQ(AllocationsOver(10), frameAlone);
    EXPECT_GT(ticks, 0);
}

}  // namespace
}  // namespace engine
