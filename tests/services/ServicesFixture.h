#pragma once
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/scene/SceneData.h"
#include "tests/common/TestHome.h"

// A fresh engine with preferences and the data folder in a folder of the test's own, a known
// identity and a phone profile that asks the desktop for nothing.
class ServicesTest : public ::testing::Test {
protected:
    static constexpr const char* kAppId = "com.sandboxhouse.play";

    void SetUp() override {
        engine::Engine::Reset();
        engine::MainThreadQueue::Drain();
        home_.Wipe();
        engine::AppIdentity id;
        id.productName = "Sandbox House";
        id.applicationIdentifier = kAppId;
        id.version = "1.2.3";
        id.buildNumber = 120;
        engine::AppInfo::Set(id);
        engine::DeviceFacts facts;
        facts.reachability = engine::Reachability::Offline;
        facts.buildNumber = "120";
        engine::DeviceProfile::Set(facts);
        engine::SceneData::Install();
    }
    void TearDown() override { engine::Engine::Reset(); }

    // A later run of the same install: a fresh engine over the same preferences and data folder.
    void Restart() {
        auto id = engine::AppInfo::Get();
        auto facts = engine::DeviceProfile::Get();
        engine::Engine::Reset();
        engine::MainThreadQueue::Drain();
        home_.Point();
        engine::AppInfo::Set(id);
        engine::DeviceProfile::Set(facts);
        engine::SceneData::Install();
    }
    // A first start again: the stored preferences and files are gone.
    void Wipe() { home_.Wipe(); }
    static void SetOnline(bool online) {
        auto facts = engine::DeviceProfile::Get();
        facts.reachability = online ? engine::Reachability::Online : engine::Reachability::Offline;
        engine::DeviceProfile::Set(facts);
    }

    // An empty scene of that name.
    static void LoadScene(const std::string& name) {
        engine::SceneData::AddScene(name, R"({"objects": []})");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(name));
    }

private:
    TestHome home_{"services-test"};
};
