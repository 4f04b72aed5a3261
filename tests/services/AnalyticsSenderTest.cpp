/*
 * Sends analytics events to a local stub server and checks what is posted, what is kept for later
 * and what is dropped. A tracked event is posted at once; if the server is busy it goes into
 * AnalyticsStorage, and a loop posts it again when the device is online. Tests that need a server
 * create the stub before StartSender, since the sender reads its address on starting. Checks that
 * nothing more is sent run the engine for longer than the loop's interval and then count the
 * posts.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/io/Json.h"
#include "engine/io/Preferences.h"
#include "services/stats/AnalyticsSender.h"
#include "services/stats/AnalyticsStorage.h"
#include "ServicesFixture.h"
#include "StubServer.h"

using namespace services;

namespace {

constexpr const char* kEvents = "/apps/stat/events";

class AnalyticsSenderTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        SetOnline(true);
        LoadScene("Intro");
    }
    // After the servers are set: the sender reads its address when it starts.
    void StartSender() {
        // The sender registers itself as Instance, and the frame gives it the chance to start
        // before a test uses it.
        sender_ = engine::Object::Create("[AnalyticsSender]").AddComponent<AnalyticsSender>();
        engine::Engine::Frame();
        ASSERT_EQ(AnalyticsSender::Instance, sender_);
    }
    // Waits for at least count posts. A test that needs an exact number has to let more time pass
    // and compare the size itself.
    bool PostsArrive(const StubServer& stub, std::size_t count) {
        return FramesUntil([&] { return stub.On(kEvents).size() >= count; });
    }

    engine::Ref<AnalyticsSender> sender_;
};

TEST_F(AnalyticsSenderTest, AShelfClickIsOneJsonObjectWithTheInstallIdOutOfTheLog) {
    StubServer stub;
    StartSender();
    engine::LogCapture log;
    // Taken before the click as a lower bound. Both are whole seconds and may be equal, hence the
    // greater-or-equal check further down.
    std::int64_t before = engine::Time::UnixSeconds();
    sender_->TrackShelfClick("com.sandboxhouse.garden", false);
    ASSERT_TRUE(PostsArrive(stub, 1));
    // The server has the post before the client has logged it, so the log line needs its own wait.
    ASSERT_TRUE(FramesUntil([&] { return log.ContainsPart("MMP.Analytics :: Event sent: "); }));

    auto post = stub.On(kEvents)[0];
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.Header("Content-Type"), "application/json");
    std::string id = engine::AppInfo::DeviceUniqueId();
    auto body = engine::Json::Parse(post.body);
    ASSERT_TRUE(body);
    std::vector<std::string> order;
    // The default nlohmann json type sorts its keys by name, so the order in which the fields were
    // sent can only be read through ordered_json.
    auto ordered = nlohmann::ordered_json::parse(post.body);
    for (const auto& [name, value] : ordered.items()) order.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{"bundle_id", "platform", "device", "vendor_id", "event_type",
                                               "timestamp", "payload"}));
    const auto& e = *body.value;
    EXPECT_EQ(e["bundle_id"], kAppId);
    EXPECT_EQ(e["platform"], "android");
    EXPECT_TRUE(e["device"] == "phone" || e["device"] == "tablet");
    EXPECT_EQ(e["vendor_id"], id);
    EXPECT_EQ(e["event_type"], "shelf-click");
    EXPECT_GE(e["timestamp"].get<std::int64_t>(), before);
    EXPECT_EQ(e["payload"], (engine::Json::Value{{"bundle_id", "com.sandboxhouse.garden"}, {"installed", false}}));
    // The real id goes to the server but must not appear in any log line. The check after the loop
    // shows that the body was in fact logged, with the id replaced, so this loop does not pass
    // merely because nothing was written.
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
    EXPECT_TRUE(log.ContainsPart("\"vendor_id\":\"[removed]\""));
}

TEST_F(AnalyticsSenderTest, AFailedPostIsStoredAndPostedAgainWithItsOwnTimestamp) {
    StubServer stub;
    StartSender();
    // A 503 means the server may accept the event later, so it is stored for another attempt.
    stub.server.Set("POST", kEvents, {503, "busy"});
    sender_->TrackShelfClick("com.sandboxhouse.trains", true);
    ASSERT_TRUE(FramesUntil([] { return AnalyticsStorage::GetEvents().size() == 1; }));
    std::int64_t first = AnalyticsStorage::GetEvents()[0].timestamp;

    // Offline, the loop only looks again every 10 s and posts nothing.
    SetOnline(false);
    // In 35 s the loop looks three times at its 10 s interval, and each time it must leave the
    // event alone.
    engine::Engine::RunSeconds(35);
    EXPECT_EQ(stub.On(kEvents).size(), 1u);

    stub.server.Set("POST", kEvents, {200, R"({"status":"ok"})"});
    SetOnline(true);
    // Eleven seconds is just over one interval, enough for the loop to notice that the device is
    // online again.
    engine::Engine::RunSeconds(11);
    ASSERT_TRUE(PostsArrive(stub, 2));
    EXPECT_TRUE(AnalyticsStorage::GetEvents().empty());  // emptied as the posts went out
    auto again = engine::Json::Parse(stub.On(kEvents)[1].body);
    ASSERT_TRUE(again);
    // The second post carries the time of the click, not the time of the resend.
    EXPECT_EQ((*again.value)["timestamp"].get<std::int64_t>(), first);
    EXPECT_EQ((*again.value)["event_type"], "shelf-click");
}

TEST_F(AnalyticsSenderTest, ARefusedEventIsNotPostedAgain) {
    StubServer stub;
    StartSender();
    // A 400 refuses the event itself, so unlike the 503 above it is not stored. The 65 s that
    // follow cover six looks of the loop.
    stub.server.Set("POST", kEvents, {400, "bad event"});
    sender_->TrackShelfClick("com.sandboxhouse.trains", true);
    ASSERT_TRUE(PostsArrive(stub, 1));
    engine::Engine::RunSeconds(65);
    EXPECT_EQ(stub.On(kEvents).size(), 1u);
    EXPECT_TRUE(AnalyticsStorage::GetEvents().empty());
}

TEST_F(AnalyticsSenderTest, TheStoreKeepsTheNewestEventsUpToItsBound) {
    StartSender();
    // Adds e0 up to e(kMaxEvents + 4), five more than fit. The oldest five, e0 to e4, are pushed
    // out, which leaves e5 at the front and the last one added at the back.
    for (std::size_t i = 0; i < AnalyticsStorage::kMaxEvents + 5; ++i) {
        StatisticsEvent e;
        e.event_type = "e" + std::to_string(i);
        AnalyticsStorage::AddEvent(e);
    }
    auto kept = AnalyticsStorage::GetEvents();
    ASSERT_EQ(kept.size(), AnalyticsStorage::kMaxEvents);
    EXPECT_EQ(kept.front().event_type, "e5");
    EXPECT_EQ(kept.back().event_type, "e" + std::to_string(AnalyticsStorage::kMaxEvents + 4));
}

TEST_F(AnalyticsSenderTest, FirstStartGoesOutOncePerNewInstall) {
    StubServer stub;
    StartSender();
    ASSERT_TRUE(sender_->firstInstall);
    sender_->TrackFirstStart({"parental_gate_layout", "b"});
    // The second call is deliberate: the first has already marked the start as sent, so this one
    // must do nothing.
    sender_->TrackFirstStart({"parental_gate_layout", "b"});
    ASSERT_TRUE(PostsArrive(stub, 1));
    // PostsArrive is satisfied by one post, so another second is given for a duplicate to show up.
    engine::Engine::RunSeconds(1);
    ASSERT_EQ(stub.On(kEvents).size(), 1u);
    auto body = engine::Json::Parse(stub.On(kEvents)[0].body);
    ASSERT_TRUE(body);
    EXPECT_EQ((*body.value)["payload"],
              (engine::Json::Value{{"ab_test", {{"experiment_key", "parental_gate_layout"}, {"variant_key", "b"}}}}));

    // An install that ran before (a catalogue hash stored) never sends it.
    engine::Preferences::DeleteKey(AnalyticsSender::FIRST_START_COMPLETED);
    engine::Preferences::SetString("shelf-hash", "h");
    // The completed mark has just been deleted and the hash stored, so after the restart only the
    // hash can keep the event back.
    Restart();
    LoadScene("Intro");
    auto later = engine::Object::Create("[AnalyticsSender]").AddComponent<AnalyticsSender>();
    engine::Engine::Frame();
    EXPECT_FALSE(later->firstInstall);
    later->TrackFirstStart({"parental_gate_layout", "b"});
    engine::Engine::RunSeconds(1);
    // The count is still the one post from the first half of the test.
    EXPECT_EQ(stub.On(kEvents).size(), 1u);
}

TEST_F(AnalyticsSenderTest, WithoutAStatisticsServerNothingIsPostedOrLogged) {
    // No stub is created, so the sender starts without a server address.
    StartSender();
    engine::LogCapture log;
    sender_->TrackShelfClick("com.sandboxhouse.trains", true);
    // Three intervals of the loop pass in 31 s. The click must not be stored either, or events
    // would pile up with nowhere to go, and the lack of a server must not cause a warning.
    engine::Engine::RunSeconds(31);
    EXPECT_TRUE(AnalyticsStorage::GetEvents().empty());
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
