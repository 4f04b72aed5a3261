/*
 * Checks that one shipped build number turns up unchanged in the native lookup, the feedback mail,
 * the version label and the bundle address. The fixture loads the real identity, replaces only the
 * server and the mailbox, and restores the earlier identity afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/AppInfo.h"
#include "engine/ui/Label.h"
#include "tests/common/TestHome.h"
#include "toolkit/animated/AppBuild.h"
#include "toolkit/bundles/AssetBundleManager.h"
#include "toolkit/links/LinkOpener.h"
#include "toolkit/platform/MyNativeBindings.h"

using namespace toolkit;

namespace {

// The identity and build number the build ships, read as the game reads them, on a phone that
// says nothing of its build.
class ShippedBuildTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        home_.Wipe();
        // Must come before Load, which replaces the current identity. If Load fails, the test body
        // is skipped but TearDown still runs and needs this value.
        previous_ = engine::AppInfo::Get();
        ASSERT_TRUE(engine::AppInfo::Load());
        auto id = engine::AppInfo::Get();
        id.remote.contentServer = "https://cdn.example/content/";
        id.remote.settings["makerMailbox"] = "hello@maker";
        engine::AppInfo::Set(id);
        engine::DeviceFacts facts;
        facts.reachability = engine::Reachability::Offline;
        engine::DeviceProfile::Set(facts);
    }
    void TearDown() override {
        engine::AppInfo::Set(previous_);
        engine::Engine::Reset();
    }

    // Taken from a macro, so the expectations follow the build and need no edit when the number
    // changes.
    const std::string shipped = SANDBOX_SHIPPED_BUILD_NUMBER;

private:
    TestHome home_{"shipped-build-test"};
    engine::AppIdentity previous_;
};

TEST_F(ShippedBuildTest, TheNumberAndTheAppsNameReachEveryReader) {
    engine::LogCapture log;
    EXPECT_EQ(MyNativeBindings::GetBuildNumber(), shipped);

    std::string mail;
    LinkOpener::SetContactUsUrl(mail);
    // The mailbox setting has no ending; ".net" is added when the link is built, and spaces in the
    // subject become %20.
    EXPECT_EQ(mail, "mailto:hello@maker.net?subject=Sandbox%20house%20build%20" + shipped + "%20Feedback");

    engine::Object version = engine::Object::Create("Version");
    auto label = version.AddComponent<engine::Label>();
    version.AddComponent<AppBuild>();
    engine::Object::Create("[Bundles]").AddComponent<AssetBundleManager>();
    // The label text and the bundle address are checked only after a frame, which lets the new
    // components run.
    engine::Engine::Frame();
    EXPECT_EQ(label->Text(), "ver " + engine::AppInfo::Version() + " (" + shipped + ")");
    EXPECT_EQ(AssetBundleManager::url, "https://cdn.example/content/com.wkgames.sandbox.house/android/" + shipped + "/");
    EXPECT_TRUE(log.Contains("URL CDN: " + AssetBundleManager::url));
    // The capture began before the first read, so this covers all the readers above.
    EXPECT_EQ(log.CountAtLeast(engine::LogLevel::Warning), 0);
}

}  // namespace
