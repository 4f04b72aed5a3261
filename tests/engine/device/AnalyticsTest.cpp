/*
 * Drives the static analytics recorder through its two outputs: a file that gets one JSON object
 * per line, and an in-memory list of the current run's events and user properties. A fixture
 * points persistent data and preferences into a temporary folder, so the file starts out absent
 * for a test. Engine::Reset marks the border between two runs: memory is forgotten, the file
 * stays. The readiness check is the asynchronous part, with its answer handed back to the main
 * thread through MainThreadQueue.
 */
#include "engine/device/Analytics.h"

#include "engine/core/Engine.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/io/Preferences.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <thread>

namespace engine {
namespace {

class AnalyticsTest : public ::testing::Test {
protected:
    // The old paths are saved before they are replaced, so TearDown can put them back. Draining
    // after the reset runs off jobs left in the queue by an earlier test, which could otherwise
    // run inside this one.
    void SetUp() override {
        oldData_ = Files::PersistentDataPath();
        oldPrefs_ = Preferences::FilePath();
        Files::SetPersistentDataPath(temp_ / "data");
        Preferences::SetFilePath(temp_ / "prefs.json");
        Engine::Reset();
        MainThreadQueue::Drain();
    }
    void TearDown() override {
        Engine::Reset();
        Files::SetPersistentDataPath(oldData_);
        Preferences::SetFilePath(oldPrefs_);
    }

    // Returns an empty list when no event file exists yet, so a size check covers that case too.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        auto text = Files::ReadText(Analytics::EventsFile());
        if (!text) return lines;
        std::istringstream in(*text);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    test::TempFolder temp_;
    std::filesystem::path oldData_, oldPrefs_;
};

TEST_F(AnalyticsTest, ReadinessIsReportedFromAnotherThread) {
    for (const char* status : {"available", "unavailable-updaterequired"}) {
        Analytics::SetReadinessStatus(status);
        auto main = std::this_thread::get_id();
        std::optional<std::string> arrived;
        bool offMain = false;
        Analytics::CheckReadiness([&](const std::string& s) {
            bool off = std::this_thread::get_id() != main;
            // The callback runs on another thread, so it just compares thread ids and posts the
            // result. The locals are then written by the main thread while it runs frames, which
            // is why they need no lock. The status and the flag are copied because the callback
            // has returned by the time the job runs.
            MainThreadQueue::Post([&, s, off] {
                arrived = s;
                offMain = off;
            });
        });
        // Frames must keep running for the posted job to be executed; the five seconds bound the
        // wait if no answer comes.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!arrived && std::chrono::steady_clock::now() < deadline) {
            Engine::RunFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(arrived, status);
        EXPECT_TRUE(offMain);
    }
}

TEST_F(AnalyticsTest, EventsAndPropertiesAreAppendedAsJsonLines) {
    Analytics::LogEvent("session_begin", {{"seconds", 2.0}});
    Analytics::LogEvent("open_scene", {{"scene", std::string("game_scene")}, {"room", std::string("lobby")}});
    Analytics::LogEvent("tick");
    Analytics::LogEvent("counted", {{"count", std::int64_t{3}}});
    Analytics::SetUserProperty("is_first_open", "True");
    Analytics::SetCollectionEnabled(false);
    Analytics::LogEvent("dropped");
    Analytics::SetUserProperty("dropped", "x");
    Analytics::SetCollectionEnabled(true);

    auto lines = Lines();
    // Four events and one property make five lines; the two calls made while collection was off
    // leave no trace, even after it is switched on again.
    ASSERT_EQ(lines.size(), 5u);
    // A whole double keeps its decimal point (2.0), while the integer below is written as 3.
    EXPECT_EQ(lines[0], R"({"type":"event","name":"session_begin","params":{"seconds":2.0}})");
    EXPECT_EQ(lines[1], R"({"type":"event","name":"open_scene","params":{"scene":"game_scene","room":"lobby"}})");
    EXPECT_EQ(lines[2], R"({"type":"event","name":"tick","params":{}})");
    EXPECT_EQ(lines[3], R"({"type":"event","name":"counted","params":{"count":3}})");
    EXPECT_EQ(lines[4], R"({"type":"user_property","name":"is_first_open","value":"True"})");
    for (const auto& line : lines) EXPECT_TRUE(Json::Parse(line)) << line;

    ASSERT_EQ(Analytics::Events().size(), 4u);
    EXPECT_EQ(Analytics::Events()[1].parameters[1], (AnalyticsParameter{"room", std::string("lobby")}));
    EXPECT_EQ(Analytics::UserProperties().at("is_first_open"), "True");

    Engine::Reset();  // the next run appends to the same file
    Analytics::LogEvent("session_stop", {{"seconds", 1.5}});
    EXPECT_EQ(Lines().size(), 6u);
    EXPECT_EQ(Analytics::Events().size(), 1u);
}

TEST_F(AnalyticsTest, TheDeviceIdNeverReachesTheRecord) {
    std::string id = AppInfo::DeviceUniqueId();
    // An empty id would be found at position 0 of whatever text is searched, so the checks below
    // need a real one.
    ASSERT_FALSE(id.empty());
    Analytics::LogEvent("leak", {{"user", "id=" + id}, {"n", std::int64_t{1}}});
    Analytics::SetUserProperty("device", id);
    auto text = Files::ReadText(Analytics::EventsFile()).value_or("");
    EXPECT_EQ(text.find(id), std::string::npos);
    EXPECT_NE(text.find("[removed]"), std::string::npos);
    EXPECT_EQ(Analytics::UserProperties().at("device"), "[removed]");
}

}  // namespace
}  // namespace engine
