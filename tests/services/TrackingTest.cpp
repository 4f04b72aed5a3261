/*
 * Checks which analytics events leave the app, with which parameters, and when they are held back.
 * The controller is created on first use and asks for readiness on a worker, whose report passes
 * through the main-thread queue and sets IsInitialize in a later frame. Events sent before that
 * are dropped, not saved up. Once ready, the controller begins a session, and scene changes, focus
 * and quitting add events of their own. The tests read the recorded events back from
 * engine::Analytics and often empty that list first, because readiness itself adds
 * "session_begin".
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/Analytics.h"
#include "services/analytics/SenderEventsTracking.h"
#include "services/analytics/TrackingConstants.h"
#include "services/analytics/TrackingController.h"
#include "ServicesFixture.h"

using namespace services;
using engine::AnalyticsEvent;
using engine::AnalyticsParameter;

namespace {

class TrackingTest : public ServicesTest {
protected:
    // Asking for the instance is what creates the controller; the frames that follow let it start
    // and receive its report. Gives false if readiness doesn't come in time, so callers assert on
    // it.
    static bool BecomeReady() {
        TrackingController::Instance();
        return FramesUntil([] { return TrackingController::IsInitialize; });
    }
};

// The tables are compared whole, so a scene or room added to them has to be added here too. The
// five rooms share the scene id "game_scene" and differ only in their room id.
TEST_F(TrackingTest, IdTablesAreTheLowerCasedSceneNames) {
    const TrackingConstants::Table scenes{
        {"intro", "intro"},         {"mainmenu", "main_menu"},   {"forparents", "for_parents"},
        {"shelfscene", "shelf"},    {"lobby", "game_scene"},     {"bedroom", "game_scene"},
        {"classroom", "game_scene"}, {"kitchen", "game_scene"},  {"playroom", "game_scene"},
    };
    const TrackingConstants::Table rooms{
        {"lobby", "lobby"},     {"bedroom", "bedroom"},   {"classroom", "classroom"},
        {"kitchen", "kitchen"}, {"playroom", "playroom"},
    };
    EXPECT_EQ(TrackingConstants::SCENE_ID, scenes);
    EXPECT_EQ(TrackingConstants::ROOM_ID, rooms);
}

TEST_F(TrackingTest, SceneAndRoomIdsOfTheActiveScene) {
    struct Case { const char* scene; const char* sceneId; const char* roomId; };
    const Case cases[] = {
        {"Lobby", "game_scene", "lobby"},   {"Kitchen", "game_scene", "kitchen"},
        {"PLAYROOM", "game_scene", "playroom"}, {"MainMenu", "main_menu", "none"},
        {"ShelfScene", "shelf", "none"},    {"ForParents", "for_parents", "none"},
        {"LoadingScene", "none", "none"},   {"Dev", "none", "none"},
        {"Gameplay", "none", "none"},
    };
    // The lookup ignores case, as "PLAYROOM" shows. A scene missing from a table gives "none",
    // which is why the menus have a scene id but no room, and "Gameplay" has neither.
    for (const Case& c : cases) {
        LoadScene(c.scene);
        EXPECT_EQ(TrackingController::GetSceneID(), c.sceneId) << c.scene;
        EXPECT_EQ(TrackingController::GetRoomID(), c.roomId) << c.scene;
    }
}

TEST_F(TrackingTest, InstanceIsCreatedOnceAndOutlivesSceneLoads) {
    LoadScene("MainMenu");
    auto first = TrackingController::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object().Name(), "[TrackingController]");
    EXPECT_EQ(TrackingController::Instance(), first);

    // A controller that a scene brings along while one is kept does not replace it.
    auto other = engine::Object::Create("scene controller").AddComponent<TrackingController>();
    EXPECT_EQ(TrackingController::Instance(), first);
    EXPECT_FALSE(other->object().IsKept());

    // The scene's own controller is destroyed with its scene, while the kept one is still the same
    // object afterwards.
    LoadScene("Lobby");
    engine::Engine::Frame();
    EXPECT_EQ(TrackingController::Instance(), first);
    EXPECT_FALSE(other);
}

TEST_F(TrackingTest, ButtonClickGoesOutWithSceneAndButtonOnceReady) {
    LoadScene("MainMenu");
    ASSERT_TRUE(BecomeReady());
    engine::Analytics::Reset();  // leaves out "session_begin"
    engine::LogCapture log;
    TrackingController::SendEventButtonCliced("btn_for_parents");
    // Whole events are compared, so the order of the parameters counts as well: the scene first,
    // then the button.
    AnalyticsEvent expected{"button_clicked",
                            {AnalyticsParameter{"scene", std::string("main_menu")},
                             AnalyticsParameter{"button", std::string("btn_for_parents")}}};
    ASSERT_EQ(engine::Analytics::Events().size(), 1u);
    EXPECT_EQ(engine::Analytics::Events().back(), expected);
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Error), 0);
}

TEST_F(TrackingTest, EventsBeforeReadinessAreDroppedWithAnErrorNamingThem) {
    LoadScene("Kitchen");
    engine::LogCapture log;
    // BecomeReady has not been called yet, so these three sends meet a controller that isn't
    // ready.
    TrackingController::SendEventButtonCliced("btn_home");
    SenderEventsTracking::SendEventsTracking(TrackingConstants::PuzzleCompleted,
                                             {{"scene", std::string("game_scene")}, {"puzzle", std::string("game_cooking1")}});
    SenderEventsTracking::SendEventsTracking(TrackingConstants::SessionStop);  // the plain form stays silent
    EXPECT_TRUE(engine::Analytics::Events().empty());
    EXPECT_TRUE(log.Contains("Tracking NO Initialize!!! Event name: button_clicked"));
    EXPECT_TRUE(log.Contains("Tracking NO Initialize!!! Event name: puzzle_completed"));
    // Three events were dropped but only two reported: the form without parameters logs nothing,
    // so a missing event of that kind leaves no trace.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);

    // Nothing was queued: readiness sends only what comes after it.
    ASSERT_TRUE(BecomeReady());
    ASSERT_EQ(engine::Analytics::Events().size(), 1u);
    EXPECT_EQ(engine::Analytics::Events()[0].name, "session_begin");
    // The same call that was dropped silently above now gets through, since only readiness has
    // changed.
    SenderEventsTracking::SendEventsTracking(TrackingConstants::SessionStop);
    ASSERT_EQ(engine::Analytics::Events().size(), 2u);
    EXPECT_EQ(engine::Analytics::Events()[1].name, "session_stop");
}

TEST_F(TrackingTest, ReadinessIsTakenOnTheMainThreadOnly) {
    // Started by hand, outside a frame, so no frame can drain the report early.
    TrackingController::Instance()->Start();
    // Waits for the worker's report; what it posted has not run yet.
    engine::Analytics::Reset();
    // The worker has handed over its report but hasn't touched the flag. It changes when the next
    // frame empties the queue, so code on the main thread never sees it turn in the middle of a
    // frame.
    EXPECT_GE(engine::MainThreadQueue::Pending(), 1u);
    EXPECT_FALSE(TrackingController::IsInitialize);
    engine::Engine::Frame();
    EXPECT_TRUE(TrackingController::IsInitialize);
}

// The reset falls between the posting of the report and the frame that would run it. Had the old
// report still counted, the new run would be ready without having asked.
TEST_F(TrackingTest, AReportOfAnEarlierRunIsIgnored) {
    TrackingController::Instance()->Start();
    engine::Analytics::Reset();  // the report is posted, not yet run
    engine::Engine::Reset();
    engine::Engine::Frame();
    EXPECT_FALSE(TrackingController::IsInitialize);
}

TEST_F(TrackingTest, AFailedReadinessKeepsEventsOff) {
    // Set before the controller exists, since the status is asked for when it starts.
    engine::Analytics::SetReadinessStatus("missing-dependencies");
    engine::LogCapture log;
    TrackingController::Instance();
    // Waits for the message and not for the flag, which stays false here and would only run into
    // the time limit.
    ASSERT_TRUE(FramesUntil([&] { return log.ContainsPart("Could not resolve"); }));
    EXPECT_TRUE(log.Contains("Could not resolve all Tracking dependencies: missing-dependencies"));
    EXPECT_FALSE(TrackingController::IsInitialize);
    TrackingController::SendEventButtonCliced("btn_home");
    EXPECT_TRUE(engine::Analytics::Events().empty());
}

}  // namespace

namespace {

using engine::AnalyticsValue;

// Keeps the order of sending, so a test can compare the course of a whole session in one line.
std::vector<std::string> Names(const std::vector<AnalyticsEvent>& events) {
    std::vector<std::string> names;
    for (const auto& e : events) names.push_back(e.name);
    return names;
}

// Gives a pointer into the event, valid as long as that event lives, or null if it has no
// parameter of that name.
const AnalyticsValue* Param(const AnalyticsEvent& event, const std::string& name) {
    for (const auto& p : event.parameters)
        if (p.name == name) return &p.value;
    return nullptr;
}

// Shares the set-up and BecomeReady with the tests above and only gives the session tests a name
// of their own.
class SessionTest : public TrackingTest {};

TEST_F(SessionTest, FirstReadinessBeginsTheSessionAndMarksTheFirstOpenOnce) {
    LoadScene("Intro");
    engine::LogCapture log;
    ASSERT_TRUE(BecomeReady());
    auto events = engine::Analytics::Events();
    // The ASSERT also guards the index below, which would reach past the end of an empty list.
    ASSERT_EQ(Names(events), (std::vector<std::string>{"session_begin"}));
    // There is no earlier launch to measure from on a first start, so the event reports 0 seconds.
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"seconds", 0.0}}));
    EXPECT_EQ(engine::Analytics::UserProperties().at("is_first_open"), "True");
    EXPECT_TRUE(log.Contains("First time in the game."));
    EXPECT_TRUE(log.Contains("Set user property: is_first_open - True"));
    EXPECT_TRUE(engine::Preferences::HasKey("LastLaunchTime"));

    // Preferences and the data folder outlive the restart, and by them the second run knows it is
    // not the first.
    Restart();
    LoadScene("Intro");
    ASSERT_TRUE(BecomeReady());
    EXPECT_EQ(engine::Analytics::UserProperties().at("is_first_open"), "False");
    ASSERT_EQ(Names(engine::Analytics::Events()), (std::vector<std::string>{"session_begin"}));
    // Only the type is checked, because the value depends on how much time passed between the two
    // runs.
    EXPECT_TRUE(std::holds_alternative<double>(*Param(engine::Analytics::Events()[0], "seconds")));
}

TEST_F(SessionTest, ScenesOpenAndCloseWithTheirIdsAndTheLoadingSceneIsSilent) {
    LoadScene("MainMenu");
    // Before any session began, a closing scene has no duration to report.
    engine::Preferences::DeleteKey("LastLaunchTime");
    engine::Analytics::SetReadinessStatus("available");
    TrackingController::Instance();
    engine::Engine::Frame();  // the controller starts and listens to scene changes
    // Set by hand so that events go out without a session having begun. Waiting for true readiness
    // would begin one, and the first closing scene could then report a duration other than 0.
    TrackingController::IsInitialize = true;
    engine::Analytics::Reset();

    // Four loads give seven events. Leaving MainMenu closes it, and the loading scene adds
    // nothing. Kitchen opens, then closes as the shelf opens. Leaving the shelf sends the button
    // event before its own closing, and Dev opens last.
    LoadScene("LoadingScene");
    LoadScene("Kitchen");
    LoadScene("ShelfScene");
    LoadScene("Dev");
    auto events = engine::Analytics::Events();
    // A readiness report still on its way may add "session_begin": leave it out.
    std::erase_if(events, [](const AnalyticsEvent& e) { return e.name == "session_begin"; });
    ASSERT_EQ(Names(events), (std::vector<std::string>{"close_scene", "open_scene", "close_scene", "open_scene",
                                                        "button_clicked", "close_scene", "open_scene"}));
    EXPECT_EQ(events[0].parameters, (std::vector<AnalyticsParameter>{{"scene", std::string("main_menu")},
                                                                      {"room", std::string("none")},
                                                                      {"duration", 0.0}}));
    EXPECT_EQ(events[1].parameters, (std::vector<AnalyticsParameter>{{"scene", std::string("game_scene")},
                                                                      {"room", std::string("kitchen")}}));
    // No button is pressed in this test: leaving the shelf scene is itself reported as a click on
    // its close button.
    EXPECT_EQ(*Param(events[4], "button"), AnalyticsValue(std::string("btn_more_apps_close")));
    EXPECT_EQ(*Param(events[5], "scene"), AnalyticsValue(std::string("shelf")));
    // Dev is in neither table but is still reported, with "none" for both ids. Of the scenes
    // loaded here, only the loading scene is passed over.
    EXPECT_EQ(events[6].parameters, (std::vector<AnalyticsParameter>{{"scene", std::string("none")},
                                                                      {"room", std::string("none")}}));
}

TEST_F(SessionTest, FocusBeginsAnotherSessionAndQuitStopsIt) {
    LoadScene("MainMenu");
    ASSERT_TRUE(BecomeReady());
    engine::Engine::RunSeconds(1);
    // Gaining focus begins a second session without stopping the first, so the list has two
    // beginnings and one end.
    engine::Engine::Focus(true);
    engine::LogCapture log;
    engine::Engine::Quit();
    auto events = engine::Analytics::Events();
    ASSERT_EQ(Names(events), (std::vector<std::string>{"session_begin", "session_begin", "session_stop"}));
    double seconds = std::get<double>(*Param(events[2], "seconds"));
    // Focus came right before the quit, so a count from the second beginning would be near 0. The
    // limit lies just under the one second that was run before it.
    EXPECT_GT(seconds, 0.9);
    EXPECT_TRUE(log.ContainsPart("Application session duration: "));
}

}  // namespace
