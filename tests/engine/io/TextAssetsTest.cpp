/*
 * Loads text assets by a path without extension from the resources folder under a temporary root,
 * and checks which file wins and what is refused.
 */
#include "engine/io/TextAssets.h"

#include "engine/io/Files.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(TextAssets, FindsTextThenJsonByResourcePath) {
    test::TempFolder temp;
    // The root is shared by the whole process, so it is put back at the end.
    auto old = TextAssets::Root();
    TextAssets::SetRoot(temp.Path());
    ASSERT_TRUE(Files::WriteText(temp / "resources/runtime-config.json", "{\"a\":1}"));
    ASSERT_TRUE(Files::WriteText(temp / "resources/both.txt", "text"));
    ASSERT_TRUE(Files::WriteText(temp / "resources/both.json", "json"));
    // The three leading bytes are a UTF-8 byte order mark, which the loaded text must not contain.
    ASSERT_TRUE(Files::WriteText(temp / "resources/levels/one.txt", "\xEF\xBB\xBFlevel"));
    // This file exists, so "../secret" coming back empty shows a refusal.
    ASSERT_TRUE(Files::WriteText(temp / "secret.txt", "outside"));

    struct Case {
        const char* path;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"runtime-config", "{\"a\":1}"},
        {"both", "text"},
        {"levels/one", "level"},
        {"missing", std::nullopt},
        {"../secret", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(TextAssets::Load(c.path), c.expected) << c.path;
    TextAssets::SetRoot(old);
}

}  // namespace
}  // namespace engine
