#pragma once
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/io/Preferences.h"
#include "engine/scene/SceneData.h"

// A fresh engine with preferences and the data folder in a folder of the test's own, a known
// identity and a phone profile that asks the desktop for nothing.
class ServicesTest : public ::testing::Test {
protected:
    static constexpr const char* kAppId = "com.sandboxhouse.play";

    void SetUp() override {
        engine::Engine::Reset();
        engine::MainThreadQueue::Drain();
        dir_ = std::filesystem::temp_directory_path() /
               ("services-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        oldData_ = engine::Files::PersistentDataPath();
        engine::Files::SetPersistentDataPath(dir_ / "data");
        engine::Preferences::SetFilePath(dir_ / "prefs.json");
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
    void TearDown() override {
        engine::Engine::Reset();
        engine::Files::SetPersistentDataPath(oldData_);
        std::filesystem::remove_all(dir_);
    }

    // An empty scene of that name.
    static void LoadScene(const std::string& name) {
        engine::SceneData::AddScene(name, R"({"objects": []})");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow(name));
    }

    // Steps frames until done() holds, for work that crosses threads; false after 5 s.
    template <typename F>
    static bool FramesUntil(F done) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine::Engine::Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    std::filesystem::path dir_;
    std::filesystem::path oldData_;
    static inline int counter_ = 0;
};
