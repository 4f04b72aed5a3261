/*
 * Shows alert dialogs that have no real window and answers them from the test. Show stores an
 * alert as pending, logs the device call and returns an id; Answer takes the alert off the pending
 * list and queues its callback for the main thread, where the next frame runs it. A presenter,
 * when set, receives each alert as it is shown.
 */
#include "engine/device/AlertDialog.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceCalls.h"
#include "engine/io/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace engine {
namespace {

class AlertDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The queue is shared by the whole process, so work left by an earlier test is cleared
        // before this one starts.
        MainThreadQueue::Drain();
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(AlertDialogTest, TheTestAnswersAndTheCallbackRunsOnTheNextFrame) {
    std::vector<int> answers;
    auto id = AlertDialog::Show("Enjoying the game?", "Please rate it.", {"Rate Now", "No, thanks"},
                                [&](int button) { answers.push_back(button); });
    auto pending = AlertDialog::Pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].id, id);
    EXPECT_EQ(pending[0].buttons, (std::vector<std::string>{"Rate Now", "No, thanks"}));
    EXPECT_EQ(DeviceCalls::Log(),
              (std::vector<DeviceCall>{{"AlertDialog.Show", {"Enjoying the game?", "Please rate it.", "Rate Now", "No, thanks"}}}));

    // Buttons count from 0, so 2 is out of range for two buttons. This refusal and the one for an
    // unknown id leave the alert pending.
    EXPECT_FALSE(AlertDialog::Answer(2));  // no third button
    EXPECT_FALSE(AlertDialog::Answer(id + 1, 0));
    EXPECT_EQ(AlertDialog::Pending().size(), 1u);

    // Answered from another thread, as a window would: the callback still waits for the frame.
    std::thread([] { EXPECT_TRUE(AlertDialog::Answer(1)); }).join();
    // The join guarantees that the answer has been given by now. The alert is already off the
    // pending list, but its callback has not run.
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(AlertDialog::Pending().empty());
    Engine::RunFrames(1);
    EXPECT_EQ(answers, (std::vector<int>{1}));
    EXPECT_FALSE(AlertDialog::Answer(id, 0));  // answered once only
    EXPECT_EQ(AlertDialog::Shown().size(), 1u);
}

TEST_F(AlertDialogTest, OneOkButtonByDefaultAndAPresenterSeesEachAlert) {
    std::vector<Alert> presented;
    AlertDialog::SetPresenter([&](const Alert& alert) { presented.push_back(alert); });
    // Starts at -1 because 0 is a real answer, the first button.
    int answered = -1;
    AlertDialog::Show("No internet", "Check the connection", {}, [&](int b) { answered = b; });
    AlertDialog::Show("Three", "buttons", {"a", "b", "c"});
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(presented[0].buttons, (std::vector<std::string>{"OK"}));
    // An alert holds at most two buttons: the third is cut off, and the first two keep their
    // order.
    EXPECT_EQ(presented[1].buttons, (std::vector<std::string>{"a", "b"}));

    EXPECT_TRUE(AlertDialog::Answer(presented[0].id, 0));
    Engine::RunFrames(1);
    EXPECT_EQ(answered, 0);
    EXPECT_EQ(AlertDialog::Pending().size(), 1u);
    EXPECT_TRUE(AlertDialog::Answer(0));  // a dialog without a callback can be answered too
}

}  // namespace
}  // namespace engine
