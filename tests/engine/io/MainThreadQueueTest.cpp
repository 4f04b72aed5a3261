/*
 * Covers the queue that carries work from any thread to the one calling Drain: order, thread and
 * exceptions. The queue is static and shared by all tests, so the fixture empties it first.
 */
#include "engine/io/MainThreadQueue.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace engine {
namespace {

class MainThreadQueueTest : public ::testing::Test {
protected:
    // Leftovers from an earlier test would otherwise upset the counts that Drain returns.
    void SetUp() override { MainThreadQueue::Drain(); }
};

TEST_F(MainThreadQueueTest, RunsInOrderAndDefersWorkPostedWhileDraining) {
    std::vector<int> order;
    MainThreadQueue::Post([&] { order.push_back(1); });
    MainThreadQueue::Post([&] {
        order.push_back(2);
        MainThreadQueue::Post([&] { order.push_back(3); });
    });
    // Drain runs what was queued when it began. Work posted by a callback waits for the next call,
    // so a callback that reposts itself can't hold the thread forever.
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(MainThreadQueue::Pending(), 1u);
    EXPECT_EQ(MainThreadQueue::Drain(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(MainThreadQueueTest, WorkFromManyThreadsAllRunsOnTheDrainingThread) {
    constexpr int kThreads = 8, kEach = 500;
    int ran = 0;  // only the draining thread touches it
    std::atomic<int> offThread{0};
    auto main = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kEach; ++i) {
                MainThreadQueue::Post([&] {
                    ++ran;
                    if (std::this_thread::get_id() != main) ++offThread;
                });
            }
        });
    }
    // Draining starts while the producers are still posting, so Post and Drain really overlap. The
    // loop ends after 8 * 500 = 4000 callbacks.
    while (ran < kThreads * kEach) {
        MainThreadQueue::Drain();
        std::this_thread::yield();
    }
    for (auto& t : threads) t.join();
    MainThreadQueue::Drain();
    EXPECT_EQ(ran, kThreads * kEach);
    EXPECT_EQ(offThread.load(), 0);
}

TEST_F(MainThreadQueueTest, ThrowingWorkIsLoggedAndTheRestStillRuns) {
    LogCapture log;
    bool after = false;
    MainThreadQueue::Post([] { throw std::runtime_error("boom"); });
    MainThreadQueue::Post([&] { after = true; });
    // The callback that threw counts as run.
    EXPECT_EQ(MainThreadQueue::Drain(), 2);
    EXPECT_TRUE(after);
    EXPECT_EQ(log.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(log.ContainsPart("boom"));
}

}  // namespace
}  // namespace engine
