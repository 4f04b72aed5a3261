#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>


#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/DeviceProfile.h"
#include "engine/harness/Harness.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/io/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/services/AllServices.h"
#include "frame/services/ThematicMode.h"
#include "engine/device/Analytics.h"
#include "services/analytics/TrackingController.h"
#include "tests/common/TestHome.h"

// A headless engine with preferences and the data folder of the test's own, an offline phone
// of 4 GB at 2340x1080, and the authored main menu when asked for.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<engine::Harness>();
        engine::MainThreadQueue::Drain();
        home_.Wipe();
        engine::AppIdentity id;
        id.productName = "Sandbox House";
        id.version = "1.2.3";
        engine::AppInfo::Set(id);
        engine::DeviceFacts facts;
        facts.reachability = engine::Reachability::Offline;
        facts.memoryMb = 4096;
        facts.buildNumber = "120";
        engine::DeviceProfile::Set(facts);
        engine::Screen::SetSize(2340, 1080);
    }
    void TearDown() override {
        harness_.reset();
    }

    engine::Harness& H() { return *harness_; }

    // The game's start-up hooks, then the authored menu with the themed offer already answered
    // (or, with none, still to be asked), stepped past its intro slide.
    void OpenMenu(std::optional<bool> themedChoice = false) {
        if (themedChoice) frame::ThematicMode::SaveChoice(*themedChoice);
        engine::Engine::RunStartupHooks();
        ASSERT_TRUE(H().LoadScene("MainMenu"));
        H().StepSeconds(2.0f);
    }

    // The screen pixel of an object's position under the main camera.
    static engine::Vector2 ScreenOf(engine::Object object) {
        auto camera = engine::Camera::Main();
        engine::Vector3 p = camera->WorldToScreenPoint(object.transform().Position());
        return {p.x, p.y};
    }
    engine::Vector2 ScreenOf(const std::string& name) {
        engine::Object object = H().Find(name);
        EXPECT_TRUE(object) << name;
        return object ? ScreenOf(object) : engine::Vector2{};
    }

    // Press, moves in even steps a frame apart, held still for holdFrames, release.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps, int holdFrames = 0) {
        H().TouchDown(0, from);
        H().Step();
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            H().TouchMove(0, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            H().Step();
        }
        H().Step(holdFrames);
        H().TouchUp(0, to);
        H().Step();
    }

    // Steps until the active scene is name and no scene change runs; every active scene seen
    // on the way goes into seen. False after maxFrames.
    bool StepUntilScene(const std::string& name, std::vector<std::string>* seen = nullptr, int maxFrames = 600) {
        auto manager = frame::AllServices::Container().Single<frame::IScenesManager>();
        for (int i = 0; i < maxFrames; ++i) {
            H().Step();
            std::string active = engine::SceneManager::ActiveScene().Name();
            if (seen && (seen->empty() || seen->back() != active)) seen->push_back(active);
            if (active == name && (!manager || manager->CanLoadScene())) return true;
        }
        return false;
    }

    // The analytics service reports itself ready from a worker thread; what it sent on the way
    // (the session's beginning) is forgotten, so a test sees only the events it causes.
    static bool AnalyticsReady() {
        services::TrackingController::Instance();
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!services::TrackingController::IsInitialize) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine::Analytics::Reset();
        return true;
    }

private:
    std::unique_ptr<engine::Harness> harness_;
    TestHome home_{"mainmenu-test"};
};
