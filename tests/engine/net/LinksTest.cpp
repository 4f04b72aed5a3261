/*
 * Checks which addresses count as openable and what happens to the ones that are accepted. One
 * test runs a table through the scheme check alone; the others go through Open and look at the
 * recorded list, the log and an installed opener. List and opener are static state that outlives a
 * single call, so a test clears or resets what it depends on.
 */
#include "engine/net/Links.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Links, OnlyKnownSchemesAreAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/parents", true},
        {"HTTPS://example.org", true},
        {"market://details?id=com.sandboxhouse.play", true},
        {"amzn://apps/android?p=com.sandboxhouse.play", true},
        {"mailto:help@example.org", true},
        {"http://example.org", false},  // unencrypted
        {"https://", false},
        {"https:///path", false},
        {"mailto:", false},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"intent://x#Intent;end", false},
        {"example.org", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\nx", false},
        {"https://example.org/;$(reboot)", true},  // harmless: nothing is ever run through a shell
    };
    for (const auto& c : cases) EXPECT_EQ(Links::IsAllowedScheme(c.url), c.allowed) << c.url;
}

TEST(Links, OpenRecordsAllowedLinksAndRefusesOthers) {
    // The list is compared as a whole below, so entries left by earlier calls would break the
    // match.
    Links::ClearOpened();
    LogCapture log;
    EXPECT_TRUE(Links::Open("https://example.org/parents"));
    EXPECT_FALSE(Links::Open("javascript:alert(1)"));
    EXPECT_TRUE(Links::Open("mailto:help@example.org"));
    EXPECT_EQ(Links::Opened(), (std::vector<std::string>{"https://example.org/parents", "mailto:help@example.org"}));
    // Three calls give one warning, from the refused link; accepted ones log below that level.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.ContainsPart("https://example.org/parents"));
}

TEST(Links, AnOpenerGetsOnlyAcceptedLinksUntilAReset) {
    std::vector<std::string> handed;
    // The lambda holds a local vector by reference, so the opener must be gone before this test
    // returns; Engine::Reset drops it.
    Links::SetOpener([&handed](std::string_view url) { handed.emplace_back(url); });
    Links::Open("https://example.org/a");
    Links::Open("file:///etc/passwd");
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/a"}));
    Engine::Reset();
    Links::Open("https://example.org/b");
    EXPECT_EQ(handed.size(), 1u);
}

}  // namespace
}  // namespace engine
