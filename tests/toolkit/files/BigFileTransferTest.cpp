/*
 * Tests file writes that run in the background and report back through a callback on the main
 * thread. A test starts a write, then steps frames until the callback has filled its Result, and
 * finally compares the file on disk. Frames are essential: without them no report of a finished
 * write is delivered. Besides plain success, the tests cover the order of writes to one file,
 * failed and refused writes, and what happens to the component instance and unused assets.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/Files.h"
#include "engine/scene/Assets.h"
#include "tests/engine/io/TempFolder.h"
#include "toolkit/files/BigFileTransfer.h"

using engine::Engine;
using toolkit::BigFileTransfer;

namespace {

// Filled in by the completion callback. Starting with called false lets a test tell "not reported
// yet" from "reported as failed".
struct Result {
    bool called = false;
    bool written = false;
    std::thread::id thread;
};

class BigFileTransferTest : public ::testing::Test {
protected:
    BigFileTransferTest() {
        Engine::Reset();
        // Relative names given to the writer resolve against this folder, so it is set after the
        // reset and before a test starts a write.
        engine::Files::SetPersistentDataPath(data.Path());
    }
    ~BigFileTransferTest() override { Engine::Reset(); }

    // The callback shares ownership of the result, so a late report still has somewhere to write
    // if the test has already given up waiting.
    static BigFileTransfer::OnWriteComplete Into(const std::shared_ptr<Result>& result) {
        return [result](bool written) {
            result->called = true;
            result->written = written;
            result->thread = std::this_thread::get_id();
        };
    }

    // Frames until done holds, with the workers given real time between them.
    static bool RunUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            // The limit is real time, not a frame count, because disk speed decides how long a
            // write takes. The condition is tested first, so one that already holds returns true
            // without running a frame.
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::Frame();
        }
        return true;
    }

    std::vector<std::uint8_t> Read(const std::string& name) const {
        // A missing or unreadable file comes back as an empty vector, so comparing it with the
        // expected bytes fails cleanly.
        return engine::Files::ReadBytes(data / name).value_or(std::vector<std::uint8_t>{});
    }

    // Built before the constructor's body and destroyed after the destructor's, so the engine is
    // reset while the folder still exists.
    engine::test::TempFolder data;
};

TEST_F(BigFileTransferTest, WritesTheFileAndReportsOnTheMainThreadInALaterFrame) {
    auto result = std::make_shared<Result>();
    std::vector<std::uint8_t> bytes(1 << 16, 7);
    BigFileTransfer::WriteAllBytesAsync(bytes, "shelf/icon.png", Into(result));
    // Gives the worker time to finish, so that the flag is still false because no frame ran and
    // not because the write was slow.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(result->called);  // only a frame delivers it

    ASSERT_TRUE(RunUntil([&] { return result->called; }));
    EXPECT_TRUE(result->written);
    // The callback noted the thread it ran on; it must be the one stepping the frames.
    EXPECT_EQ(result->thread, std::this_thread::get_id());
    EXPECT_EQ(Read("shelf/icon.png"), bytes);
}

TEST_F(BigFileTransferTest, TwoWritesToOneFileRunInOrderAndTheSecondWins) {
    auto first = std::make_shared<Result>();
    auto second = std::make_shared<Result>();
    std::vector<int> order;
    // 32 MiB against 16 bytes: if the two ran side by side, the small write would most likely
    // finish first and then be overwritten by the big one.
    std::vector<std::uint8_t> big(32 << 20, 1), small(16, 2);
    BigFileTransfer::WriteAllBytesAsync(big, "cache.bin", [&, first](bool written) {
        Into(first)(written);
        order.push_back(1);
    });
    // The same file by its absolute name.
    BigFileTransfer::WriteAllBytesAsync(small, (data / "cache.bin").string(), [&, second](bool written) {
        Into(second)(written);
        order.push_back(2);
    });
    ASSERT_TRUE(RunUntil([&] { return first->called && second->called; }));
    EXPECT_TRUE(first->written);
    EXPECT_TRUE(second->written);
    // Callbacks must come in the order of the calls, and the file must hold the later content.
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(Read("cache.bin"), small);
    EXPECT_EQ(engine::Files::List(data.Path()), (std::vector<std::string>{"cache.bin"}));  // nothing left behind
}

TEST_F(BigFileTransferTest, WritesToDifferentFilesReportIndependently) {
    auto a = std::make_shared<Result>();
    auto b = std::make_shared<Result>();
    BigFileTransfer::WriteAllBytesAsync({1, 2, 3}, "a.bin", Into(a));
    BigFileTransfer::WriteAllBytesAsync({4, 5}, "b.bin", Into(b));
    // No order is checked here, since different files need not wait for each other.
    ASSERT_TRUE(RunUntil([&] { return a->called && b->called; }));
    EXPECT_EQ(Read("a.bin"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Read("b.bin"), (std::vector<std::uint8_t>{4, 5}));
}

TEST_F(BigFileTransferTest, AFailedWriteIsReportedAsFailureAndLogged) {
    // With a plain file named "blocker", the folder for blocker/picture.png cannot be made. The
    // path itself stays inside the data folder, so the failure comes from the disk and not from
    // the path check.
    ASSERT_TRUE(engine::Files::WriteText(data / "blocker", "a file where a folder should be"));
    engine::LogCapture log;
    auto result = std::make_shared<Result>();
    BigFileTransfer::WriteAllBytesAsync({1}, "blocker/picture.png", Into(result));
    ASSERT_TRUE(RunUntil([&] { return result->called; }));
    EXPECT_FALSE(result->written);
    EXPECT_TRUE(log.Contains("Data Not Saved"));
}

TEST_F(BigFileTransferTest, APathLeavingTheDataFolderIsRefused) {
    engine::test::TempFolder elsewhere;
    engine::LogCapture log;
    // Three ways out: straight to the parent, through a subfolder (shelf/.. is the data folder,
    // the next .. leaves it), and an absolute path into another folder.
    const std::string paths[] = {"../outside.bin", "shelf/../../outside.bin", (elsewhere / "outside.bin").string()};
    for (const auto& path : paths) {
        auto result = std::make_shared<Result>();
        BigFileTransfer::WriteAllBytesAsync({1}, path, Into(result));
        // A refused write still calls back, with false, so a caller waiting for the report is not
        // left hanging.
        ASSERT_TRUE(RunUntil([&] { return result->called; })) << path;
        EXPECT_FALSE(result->written) << path;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    // Both relative paths resolve to this same file in the parent folder, so one check covers
    // them.
    EXPECT_FALSE(engine::Files::Exists(data.Path().parent_path() / "outside.bin"));
    EXPECT_FALSE(engine::Files::Exists(elsewhere / "outside.bin"));
}

TEST_F(BigFileTransferTest, TheInstanceIsKeptOnceAndReleasesUnusedAssetsAfterTheWrite) {
    auto first = engine::Object::Create("Writer").AddComponent<BigFileTransfer>();
    auto second = engine::Object::Create("Writer").AddComponent<BigFileTransfer>();
    // The first component renames its object and is kept across scene loads. The second leaves its
    // object's name alone, yet instance points to it afterwards.
    EXPECT_EQ(first->object().Name(), "BigFileTransfer1");
    EXPECT_TRUE(first->object().IsKept());
    EXPECT_EQ(second->object().Name(), "Writer");
    EXPECT_TRUE(BigFileTransfer::instance == second);

    auto asset = std::make_shared<int>(5);
    std::weak_ptr<int> watched = asset;
    // Moving hands over the test's own reference, leaving the asset store as the owner. A copy
    // kept here would stop the weak pointer from expiring.
    engine::Assets::Add("pictures/unused", std::move(asset));
    auto result = std::make_shared<Result>();
    BigFileTransfer::WriteAllBytesAsync({9}, "done.bin", Into(result));
    ASSERT_TRUE(RunUntil([&] { return result->called; }));
    // The release follows the report, so it gets two more frames to take effect.
    Engine::RunFrames(2);
    EXPECT_TRUE(watched.expired());
}

}  // namespace
