/*
 * Puts the engine, the app identity, the device facts and the list of opened links into a known
 * state before a link test and clears up afterwards. These are global, so a test may swap the
 * identity or the device midway and objects created later see the new values.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/net/Links.h"

// A fresh engine, a known identity with the maker's settings, and a device of the given store.
class LinkTest : public ::testing::Test {
protected:
    static constexpr const char* kAppId = "com.example.fun.puzzle.game";

    void SetUp() override {
        engine::Engine::Reset();
        engine::Links::ClearOpened();
        Identity(kAppId, "maker", "hello@maker");
        Device(engine::Store::Google);
    }
    void TearDown() override {
        engine::Links::ClearOpened();
        // An empty identity replaces the test's own, which would otherwise outlive it.
        engine::AppInfo::Set({});
        engine::Engine::Reset();
    }

    static void Identity(const std::string& appId, const std::string& webHost, const std::string& mailbox) {
        engine::AppIdentity id;
        id.productName = "Fun Puzzle";
        id.applicationIdentifier = appId;
        id.remote.settings["makerWebHost"] = webHost;
        id.remote.settings["makerMailbox"] = mailbox;
        engine::AppInfo::Set(id);
    }

    static void Device(engine::Store store, engine::Platform platform = engine::Platform::Android,
                       bool isEditor = false) {
        // The facts are replaced as a whole, so a call also resets platform and editor flag to its
        // arguments or their defaults. Build 512 reappears in the feedback mail's subject.
        engine::DeviceFacts facts;
        facts.store = store;
        facts.platform = platform;
        facts.isEditor = isEditor;
        facts.buildNumber = "512";
        facts.reachability = engine::Reachability::Offline;
        engine::DeviceProfile::Set(facts);
    }

    static std::vector<std::string> Opened() { return engine::Links::Opened(); }
    static void Seconds(float seconds) { engine::Engine::RunSeconds(seconds); }
};
