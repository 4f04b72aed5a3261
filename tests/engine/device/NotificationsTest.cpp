/*
 * Checks that channels, scheduled notifications and the permission answer are stored in a file and
 * survive a restart. Engine::Reset plays the restart: memory is emptied, and the next query reads
 * the file again. A channel has to be registered before something can be scheduled on it. The
 * permission answer takes a detour through MainThreadQueue and so arrives a frame after the
 * request. Device calls are recorded separately, and a damaged file is recovered as far as
 * possible.
 */
#include "engine/device/Notifications.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Engine::Reset forgets everything in memory, as a new start of the game does.
class NotificationsTest : public ::testing::Test {
protected:
    // The path is changed before the reset, so the state that is read next comes from the
    // temporary folder. The drain clears permission answers still queued from an earlier test.
    void SetUp() override {
        old_ = Files::PersistentDataPath();
        Files::SetPersistentDataPath(temp_.Path());
        Engine::Reset();
        MainThreadQueue::Drain();
    }
    void TearDown() override {
        Engine::Reset();
        Files::SetPersistentDataPath(old_);
    }

    // In seconds, the unit of fire times and repeat intervals here: 86400.
    static constexpr std::int64_t kDay = 24 * 3600;
    test::TempFolder temp_;
    std::filesystem::path old_;
};

TEST_F(NotificationsTest, SchedulesOutliveTheRunAndCancelAllClearsThem) {
    Notifications::RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    // An id of 0 asks for a new one. The first two schedules get 1 and 2.
    Notification first{0, "channel_id", "Sandbox House", "The adventures are waiting.", "icon_grey", "icon_large",
                       1'700'000'000 + 3 * kDay, 0};
    Notification later = first;
    later.text = "Your friends are waiting";
    later.fireTime = 1'700'000'000 + 7 * kDay;
    later.repeatSeconds = 4 * kDay;
    EXPECT_EQ(Notifications::Schedule(first), 1);
    EXPECT_EQ(Notifications::Schedule(later), 2);
    // The local copies still hold 0, so they take the ids handed out above before being compared
    // with what was read back.
    first.id = 1;
    later.id = 2;

    Engine::Reset();  // the next start
    EXPECT_EQ(Notifications::Channels(),
              (std::vector<NotificationChannel>{{"channel_id", "Default Channel", "Generic notifications", 3}}));
    EXPECT_EQ(Notifications::Scheduled(), (std::vector<Notification>{first, later}));

    // The same id replaces; an unregistered channel is refused.
    later.text = "Changed";
    // Passing an id already in use returns that id and keeps the count at two.
    EXPECT_EQ(Notifications::Schedule(later), 2);
    EXPECT_EQ(Notifications::Scheduled().size(), 2u);
    LogCapture log;
    Notification stray = first;
    // With id 0 a successful call would return a new id, so the returned 0 can only mean refusal.
    stray.id = 0;
    stray.channel = "other";
    EXPECT_EQ(Notifications::Schedule(stray), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Notifications::CancelAllDisplayed();
    Notifications::CancelAllScheduled();
    // The cancellation must have reached the file, otherwise the schedules would come back after
    // this reset. Channels are not touched by it.
    Engine::Reset();
    EXPECT_TRUE(Notifications::Scheduled().empty());
    EXPECT_EQ(Notifications::Channels().size(), 1u);
}

TEST_F(NotificationsTest, CallsAreRecordedWithTheirArguments) {
    Notifications::RegisterChannel({"channel_id", "Default Channel", "Generic notifications", 3});
    Notifications::Schedule({0, "channel_id", "", "Hi", "icon_grey", "icon_large", 100, 60});
    Notifications::CancelAllDisplayed();
    Notifications::CancelAllScheduled();
    // The record holds the arguments as passed: the id is the requested 0, not the assigned one.
    // Icons are left out, and a channel's importance comes before its description, unlike in the
    // struct.
    EXPECT_EQ(DeviceCalls::Log(),
              (std::vector<DeviceCall>{
                  {"Notifications.RegisterChannel", {"channel_id", "Default Channel", "3", "Generic notifications"}},
                  {"Notifications.Schedule", {"0", "channel_id", "", "Hi", "100", "60"}},
                  {"Notifications.CancelAllDisplayed", {}},
                  {"Notifications.CancelAllScheduled", {}},
              }));
}

TEST_F(NotificationsTest, PermissionIsPendingUntilTheNextFrameThenRemembered) {
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotRequested);
    // The request merely queues an answer, so the state stays Pending until a frame or a drain
    // runs the queue.
    Notifications::RequestPermission();
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Pending);
    Engine::Reset();  // quit while asking: not an answer
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotRequested);
    MainThreadQueue::Drain();  // the old run's answer arrives late and is ignored
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::NotRequested);

    Notifications::RequestPermission();
    Engine::RunFrames(1);
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Granted);
    Engine::Reset();
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Granted);

    // A granted answer is remembered in the file, so the file must be deleted and memory reset
    // before the question can be asked afresh.
    ASSERT_TRUE(Files::DeleteFile(Notifications::FilePath()));
    Engine::Reset();
    // Set after the reset, which would forget the chosen answer along with the rest of memory.
    Notifications::SetPermissionAnswer(NotificationPermission::Denied);
    Notifications::RequestPermission();
    Engine::RunFrames(1);
    EXPECT_EQ(Notifications::Permission(), NotificationPermission::Denied);
}

// A damaged file is logged with its reason; what it holds whole is kept, and the file itself is
// kept beside the new one once something is stored.
TEST_F(NotificationsTest, ADamagedFileIsLoggedKeptAndWhatIsWholeRecovered) {
    const std::string channel = R"({"id": "c", "name": "C", "description": "", "importance": 3})";
    const std::string schedule = R"({"id": 4, "channel": "c", "title": "", "text": "Hi", "smallIcon": "",
                                     "largeIcon": "", "fireTime": 1700000000, "repeatSeconds": 0})";
    // Ends inside the open "scheduled" array after one complete entry, so a case can close it
    // properly, add a bad member or break off there.
    const std::string head = R"({"channels": [)" + channel + R"(], "scheduled": [)" + schedule;
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t channels;
        std::size_t scheduled;
        const char* reason;
    };
    // Recovery works entry by entry. In the case cut inside a schedule, the channel and schedule 4
    // are complete and kept, while the half-written schedule 5 is dropped. An unknown permission
    // value costs neither list anything.
    const Case cases[] = {
        {"a bad schedule", R"({"scheduled": [{"id": "one"}]})", 0, 0, "scheduled[0]: 'id': expected integer"},
        {"an entry not an object", R"({"channels": [)" + channel + R"(, 5]})", 1, 0, "channels[1]: expected an object"},
        {"an unknown answer", head + R"(], "permission": "maybe"})", 1, 1, "'permission': unknown value 'maybe'"},
        {"cut inside a schedule", head + R"(, {"id": 5, "channel": "c", "te)", 1, 1, "parse error"},
        {"cut between schedules", head + ", ", 1, 1, "parse error"},
        {"not JSON", "garbage", 0, 0, "parse error"},
        {"not an object", "[]", 0, 0, "expected an object, got array"},
    };
    const auto file = temp_ / "device/notifications.json";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        // A copy left by the previous case would hide a failure to make a new one.
        Files::DeleteFile(temp_ / "device/notifications.json.damaged");
        ASSERT_TRUE(Files::WriteText(file, c.bytes));
        LogCapture log;
        // This first query reads the file. The second one uses the result, so the two together log
        // a single error, which names both the file and the reason.
        EXPECT_EQ(Notifications::Channels().size(), c.channels);
        EXPECT_EQ(Notifications::Scheduled().size(), c.scheduled);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsPart(c.reason));
        EXPECT_TRUE(log.ContainsPart(file.string()));

        // Storing something is what moves the damaged bytes aside. The copy must match them byte
        // for byte, and the new file holds the recovered entries plus channel "d".
        Notifications::RegisterChannel({"d", "D", "", 3});
        EXPECT_EQ(Files::ReadText(temp_ / "device/notifications.json.damaged"), c.bytes);
        Engine::Reset();
        EXPECT_EQ(Notifications::Channels().size(), c.channels + 1);
        EXPECT_EQ(Notifications::Scheduled().size(), c.scheduled);
        // The capture has been open since the first read, so a count still at one shows that the
        // second read logged nothing.
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << "the rewritten file is sound";
    }
}

}  // namespace
}  // namespace engine
