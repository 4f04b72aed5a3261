#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


#include "engine/bundle/Bundle.h"
#include "engine/bundle/BundleWriter.h"
#include "engine/bundle/Crc32.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Files.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/io/Preferences.h"
#include "engine/net/Http.h"
#include "engine/net/TestServer.h"
#include "engine/scene/SceneData.h"
#include "engine/task/Routine.h"
#include "tests/common/TestHome.h"
#include "toolkit/bundles/AssetBundleManager.h"

namespace bundlestest {

// Hosts the download routines a test starts.
class Host : public engine::Component {};

// What one DownloadBundle call ended with.
struct Outcome {
    int completed = 0;
    int failed = 0;
    bool wasCached = false;
    engine::Bundle bundle;
    std::vector<float> progress;

    bool Over() const { return completed + failed > 0; }
};

// A fresh engine with its own data folder and preferences, an online phone of build 120, and a
// content server on 127.0.0.1 whose build folder the test fills.
class BundlesTest : public ::testing::Test {
protected:
    static constexpr const char* kAppId = "com.sandboxhouse.play";
    static constexpr const char* kFolder = "/cdn/com.sandboxhouse.play/android/120/";

    void SetUp() override {
        ASSERT_TRUE(server.Running());
        home_.Wipe();
        Boot(server.BaseUrl() + "/cdn/");
    }
    void TearDown() override {
        engine::Http::Shutdown();
        engine::MainThreadQueue::Drain();
        engine::Engine::Reset();
    }

    // A new start of the app over the same data folder, with this content server.
    void Boot(const std::string& contentServer, engine::Reachability reachability = engine::Reachability::Online) {
        engine::Http::Shutdown();
        engine::MainThreadQueue::Drain();
        engine::Engine::Reset();
        home_.Point();
        engine::AppIdentity id;
        id.productName = "Sandbox House";
        id.applicationIdentifier = kAppId;
        id.version = "1.2.3";
        id.remote.contentServer = contentServer;
        engine::AppInfo::Set(id);
        engine::DeviceFacts facts;
        facts.reachability = reachability;
        facts.buildNumber = "120";
        engine::DeviceProfile::Set(facts);
        engine::SceneData::Install();
        engine::SceneData::AddScene("Host", R"({"objects": []})");
        ASSERT_TRUE(engine::SceneManager::LoadSceneNow("Host"));
        engine::Object holder = engine::Object::Create("Host");
        holder.KeepAcrossLoads();  // downloads outlive the scenes a test opens
        host = holder.AddComponent<Host>();
    }

    // A started manager in the scene.
    static engine::Ref<toolkit::AssetBundleManager> StartManager() {
        auto manager = engine::Object::Create("[Bundles]").AddComponent<toolkit::AssetBundleManager>();
        engine::Engine::Frame();
        return manager;
    }

    // A bundle "forest" with the scene "Forest"; big enough for several progress reports.
    static std::vector<std::uint8_t> ForestBytes(int marker = 1) {
        return engine::BundleWriter("forest")
            .Add("scenes/Forest.json", R"({"objects": [{"name": "Glade)" + std::to_string(marker) + R"("}]})")
            .Add("notes/long.txt", std::string(256 * 1024, 'a'))
            .Write();
    }

    static std::string ListOf(const std::vector<std::pair<std::string, std::string>>& entries) {
        std::string out = "[";
        for (const auto& [name, crc] : entries)
            out += std::string(out.size() > 1 ? "," : "") + R"({"name": ")" + name + R"(", "crc": ")" + crc + R"("})";
        return out + "]";
    }

    void ServeList(const std::string& body, int status = 200) {
        server.Set("GET", std::string(kFolder) + "checksum.json", {.status = status, .body = body, .contentType = "application/json"});
    }
    void ServeBundle(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        server.Set("GET", std::string(kFolder) + name + ".bundle",
                   {.body = std::string(bytes.begin(), bytes.end()), .contentType = "application/octet-stream"});
    }
    // The list naming forest.bundle with the checksum of bytes, and the bundle.
    void ServeForest(const std::vector<std::uint8_t>& bytes) {
        ServeList(ListOf({{"forest.bundle", engine::Crc32::ToText(engine::Crc32::Of(bytes))}}));
        ServeBundle("forest", bytes);
    }

    int RequestsFor(const std::string& file) const {
        int count = 0;
        for (const auto& r : server.Requests())
            if (r.path == std::string(kFolder) + file) ++count;
        return count;
    }

    // DownloadBundle started on the host; frames until it is over.
    Outcome Download(const std::string& name) {
        auto outcome = std::make_shared<Outcome>();
        engine::Routines::Start(host.Get(), toolkit::AssetBundleManager::DownloadBundle(
                                                name, [outcome](float p) { outcome->progress.push_back(p); },
                                                [outcome](engine::Bundle bundle, bool wasCached) {
                                                    ++outcome->completed;
                                                    outcome->bundle = bundle;
                                                    outcome->wasCached = wasCached;
                                                },
                                                [outcome] { ++outcome->failed; }));
        EXPECT_TRUE(FramesUntil([&] { return outcome->Over(); })) << "the download never ended";
        return *outcome;
    }

    // Steps frames until done() holds, for work that crosses threads; false after 10 s.
    static bool FramesUntil(const std::function<bool()>& done) { return ::FramesUntil(done, 10); }

    std::filesystem::path Data() const { return home_.Data(); }

    engine::TestServer server;
    engine::Ref<Host> host;

private:
    TestHome home_{"bundles-test"};
};

}  // namespace bundlestest
