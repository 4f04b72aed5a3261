#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>


#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneData.h"
#include "frame/scenes/SceneTransition.h"
#include "tests/common/TestHome.h"

// A fresh engine with scene data (strict), preferences and the data folder in a folder of the
// test's own, and an old scene to leave. Scenes made here are empty unless given.
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override { Boot(); }
    void TearDown() override { engine::Engine::Reset(); }

    // Also between the cases of a table.
    void Boot() {
        engine::Engine::Reset();
        home_.Wipe();
        engine::AppIdentity id;
        id.productName = "Sandbox House";
        id.version = "1.2.3";
        engine::AppInfo::Set(id);
        engine::Screen::SetSize(1440, 1080);
        engine::SceneData::Install();
        engine::SceneData::SetStrict(true);
        AddEmptyScene("Old");
        AddEmptyScene("Target");
        AddEmptyScene("Other");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Old"));
    }

    static void AddEmptyScene(const std::string& name) { engine::SceneData::AddScene(name, R"({"objects": []})"); }

    // The kept canvas, started (and so kept and at its sorting order).
    static engine::Ref<frame::SceneTransition> StartedCanvas() {
        auto canvas = frame::SceneTransition::_instance();
        engine::Engine::Frame();
        return canvas;
    }

    // Runs work inside the next frame, where the event system delivers a button press (code
    // run between frames counts as the frame that ended, which shifts frame counts by one).
    static void InNextFrame(std::function<void()> work) {
        int hook = engine::Engine::AddHook(engine::Phase::PreUpdate, [&work] {
            if (work) std::exchange(work, nullptr)();
        });
        engine::Engine::Frame();
        engine::Engine::RemoveHook(hook);
    }

    static float FadeAlpha(const engine::Ref<frame::SceneTransition>& canvas) {
        return canvas->imageForTransition()->GetAlpha();
    }
    static bool Blocks(const engine::Ref<frame::SceneTransition>& canvas) {
        return canvas->imageForTransition()->RaycastTarget();
    }

    engine::LogCapture log;

private:
    TestHome home_{"scenes-test"};
};
