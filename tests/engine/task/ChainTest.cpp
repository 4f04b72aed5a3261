#include <gtest/gtest.h>

#include <vector>

#include "TaskTestSupport.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

using namespace engine;
using engine::testing::EngineTest;

namespace {

class ChainTest : public EngineTest {};

Task<int> AddOne(Task<int> previous) {
    int value = co_await previous;
    co_return value + 1;
}

TEST_F(ChainTest, DeepChainOfAwaitsWakesWithoutGrowingTheStack) {
    // Deep enough to overflow the stack if each wake-up nested in the one before.
    constexpr int kDepth = 70000;
    TaskCompletionSource<int> source;
    std::vector<Task<int>> chain;
    chain.reserve(kDepth);
    chain.push_back(AddOne(source.GetTask()));
    for (int i = 1; i < kDepth; ++i) chain.push_back(AddOne(chain.back()));
    EXPECT_FALSE(chain.back().IsDone());
    source.TrySetResult(0);
    ASSERT_TRUE(chain.back().IsSucceeded());
    EXPECT_EQ(*chain.back().Result(), kDepth);
}

// Awaiters of one task still wake in order, each going as far as it can before the next.
Task<> Note(Task<int> awaited, std::vector<int>* log, int tag) {
    co_await awaited;
    log->push_back(tag);
}
Task<int> Pass(Task<int> awaited, std::vector<int>* log, int tag) {
    int v = co_await awaited;
    log->push_back(tag);
    co_return v;
}

TEST_F(ChainTest, AwaitersWakeDepthFirstInTheOrderTheyAwaited) {
    TaskCompletionSource<int> source;
    std::vector<int> log;
    Task<int> first = Pass(source.GetTask(), &log, 1);
    Task<> afterFirst = Note(first, &log, 2);
    Task<> second = Note(source.GetTask(), &log, 3);
    source.TrySetResult(5);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3}));
}

class Counter : public Component {
public:
    int total = 0;
    // A lambda coroutine held by the awaiting member coroutine, so its captures outlive it.
    Task<> Run() {
        auto add = [this](int k) -> Task<int> {
            co_await NextFrame();
            total += k;
            co_return total;
        };
        int seen = co_await add(2);
        total += seen;
    }
};

TEST_F(ChainTest, LambdaCoroutineHeldByItsAwaiterRuns) {
    auto counter = Object::Create("counter").AddComponent<Counter>();
    Task<> run = counter->Run();
    EXPECT_EQ(FramesUntil([&] { return run.IsDone(); }), 1);
    EXPECT_TRUE(run.IsSucceeded());
    EXPECT_EQ(counter->total, 4);
}

}  // namespace
