/*
 * Feeds JsonSalvage sound, cut and broken text and compares what it recovers, written back as
 * compact JSON.
 */
#include "engine/io/JsonSalvage.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(JsonSalvageTest, KeepsWhatWasWholeBeforeTheDamage) {
    // This opens 100,001 arrays, so a parser that recursed per level could exhaust the stack.
    const std::string deep = "[1, " + std::string(100000, '[');
    struct Case {
        std::string text;
        int keepOpenDepth;
        const char* expected;  // nullptr: nothing
    };
    // keepOpenDepth is how many levels of unclosed containers may be kept. For "[1, 2, [3, 4", 1
    // keeps the outer array and drops the open inner one, 2 keeps both, and 0 keeps nothing.
    const Case cases[] = {
        {R"({"a": [1, 2], "b": null})", 0, R"({"a":[1,2],"b":null})"},  // sound: as parsed
        {"[1, 2, [3, 4", 1, "[1,2]"},
        {"[1, 2, [3, 4", 2, "[1,2,[3,4]]"},
        {"[1, 2, [3, 4", 0, nullptr},
        {R"({"a": 1, "b": {"c": 2)", 1, R"({"a":1})"},
        {R"({"a": 1, "b": )", 1, R"({"a":1})"},
        {R"({"a": 1, "b": "cut)", 1, R"({"a":1})"},
        {R"({"a": 1, "b": 2 "c": 3})", 1, R"({"a":1,"b":2})"},
        {"[1] tail", 0, "[1]"},
        {deep, 1, "[1]"},
        {"", 1, nullptr},
        {"garbage", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        auto salvaged = JsonSalvage::Parse(c.text, c.keepOpenDepth);
        if (c.expected == nullptr) {
            EXPECT_FALSE(salvaged.has_value()) << Json::Write(*salvaged);
        } else {
            ASSERT_TRUE(salvaged.has_value());
            EXPECT_EQ(Json::Write(*salvaged), c.expected);
        }
    }
}

}  // namespace
}  // namespace engine
