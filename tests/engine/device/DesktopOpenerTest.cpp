/*
 * Checks which addresses the desktop opener accepts and the exact command it would start. Open
 * consults the device profile first and then the address; an accepted one reaches the spawner as
 * an argument list, which the fixture records instead of running.
 */
#include "engine/device/DesktopOpener.h"

#include "engine/core/Engine.h"
#include "engine/device/DeviceProfile.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A fake spawner stands in for the real opener: nothing is ever started here.
class DesktopOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The spawner reports success for whatever it gets, so a false from Open means the request
        // was refused before it got here.
        DesktopOpener::SetSpawner([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return true;
        });
    }
    void TearDown() override { Engine::Reset(); }

    // Replaces the whole profile: facts other than the link permission take their default values.
    void Allow(bool allowed) {
        DeviceFacts facts;
        facts.openLinksOnDesktop = allowed;
        DeviceProfile::Set(facts);
    }

    std::vector<std::vector<std::string>> started;
};

TEST_F(DesktopOpenerTest, OffUnlessTheProfileAllowsIt) {
    Allow(false);
    EXPECT_FALSE(DesktopOpener::Open("https://example.org"));
    EXPECT_TRUE(started.empty());
}

TEST_F(DesktopOpenerTest, PassesOnlyWebAndMailAddressesAsOneArgument) {
    Allow(true);
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://example.org/parents?a=1&b=$(reboot)", true},
        {"HTTPS://example.org", true},
        {"mailto:help@example.org?subject=Sandbox build 1", false},  // a space: refused
        {"mailto:help@example.org", true},
        {"market://details?id=com.sandboxhouse.play", false},  // the store's links have no desktop opener
        {"amzn://apps/android?p=x", false},
        {"http://example.org", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"-https://example.org", false},
        {"file:///etc/passwd", false},
        {"", false},
    };
    for (const auto& c : cases) {
        started.clear();
        EXPECT_EQ(DesktopOpener::Open(c.url), c.opened) << c.url;
        // An accepted address must arrive unchanged as the second element, and a refused one must
        // start nothing at all.
        auto expected = c.opened ? std::vector<std::vector<std::string>>{{"xdg-open", c.url}}
                                 : std::vector<std::vector<std::string>>{};
        EXPECT_EQ(started, expected) << c.url;
    }
}

}  // namespace
}  // namespace engine
