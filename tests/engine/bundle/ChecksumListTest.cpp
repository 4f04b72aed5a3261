/*
 * Checks the JSON checksum list, with its parsing, writing and lookup, and the CRC-32 helper whose
 * decimal text such lists carry. ChecksumList keeps each crc as text; turning that text into a
 * number is left to Crc32::Parse, which is stricter and tested on its own.
 */
#include <gtest/gtest.h>

#include "engine/bundle/ChecksumList.h"
#include "engine/bundle/Crc32.h"

using namespace engine;

namespace {

TEST(ChecksumList, ShapesOfTheList) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<ChecksumEntry> expected;  // empty with ok false: refused
        bool ok;
    };
    // Numbers and text both end up as text, so 3944887181 must come through unchanged although it
    // is above 2147483647, the signed 32-bit limit. The 300,000 arrays must give an error and not
    // exhaust the stack. In the last case the list is complete before the NUL, so a parser that
    // stopped there would wrongly accept it.
    const Case cases[] = {
        {"crc as text", R"([{"name": "forest.bundle", "crc": "3944887181"}])", {{"forest.bundle", "3944887181"}}, true},
        {"crc as number", R"([{"name": "forest.bundle", "crc": 3944887181}])", {{"forest.bundle", "3944887181"}}, true},
        {"name as number, other members ignored", R"([{"name": 12, "crc": 0, "size": 5}, {"crc": "1", "name": "b"}])",
         {{"12", "0"}, {"b", "1"}}, true},
        {"empty list", "[]", {}, true},
        {"an object", R"({"name": "forest.bundle", "crc": "1"})", {}, false},
        {"an entry that is not an object", R"([{"name": "a", "crc": "1"}, "b"])", {}, false},
        {"crc missing", R"([{"name": "a"}])", {}, false},
        {"name missing", R"([{"crc": 1}])", {}, false},
        {"crc null", R"([{"name": "a", "crc": null}])", {}, false},
        {"crc a boolean", R"([{"name": "a", "crc": true}])", {}, false},
        {"crc an array", R"([{"name": "a", "crc": [1]}])", {}, false},
        {"not JSON", "[{\"name\": ", {}, false},
        {"an HTML page", "<html><body>Not Found</body></html>", {}, false},
        {"empty text", "", {}, false},
        {"a crc nesting 300,000 arrays", R"([{"name": "a", "crc": )" + std::string(300000, '[') + std::string(300000, ']') + "}]", {}, false},
        {"a NUL after the list", std::string(R"([{"name": "a", "crc": "1"}])") + std::string(1, '\0') + "]", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto list = ChecksumList::Parse(c.text);
        // Stops the test on a mismatch, because the next line reads the value and a refused list
        // has none to compare.
        ASSERT_EQ(bool(list), c.ok) << list.error;
        if (c.ok) EXPECT_EQ(*list.value, c.expected);
        else EXPECT_FALSE(list.error.empty());
    }
}

TEST(ChecksumList, WrittenListsParseBack) {
    // The quotes in the second name have to be escaped by Write, or the text would not parse back.
    std::vector<ChecksumEntry> entries = {{"forest.bundle", "11"}, {"checksum \"odd\" name", "12"}};
    auto list = ChecksumList::Parse(ChecksumList::Write(entries));
    ASSERT_TRUE(list);
    EXPECT_EQ(*list.value, entries);
    EXPECT_EQ(ChecksumList::Find(entries, "forest.bundle")->crc, "11");
    // The lookup wants the whole name; a beginning of it finds nothing.
    EXPECT_EQ(ChecksumList::Find(entries, "forest"), nullptr);
}

TEST(Crc32, IsZlibsAndReadsDecimalText) {
    EXPECT_EQ(Crc32::Of(std::string_view("123456789")), 0xCBF43926u);  // the standard check value
    EXPECT_EQ(Crc32::Of(std::string_view()), 0u);
    struct Case {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // 4294967295 is the largest 32-bit value and the next number is refused instead of wrapping to
    // 0. Signs, spaces, hex and trailing letters are refused too, and so is 00000000001: its value
    // is 1, but it has eleven digits where the largest value needs ten.
    const Case cases[] = {{"0", 0u},          {"3944887181", 3944887181u}, {"4294967295", 4294967295u},
                          {"4294967296", {}}, {"-1", {}},                  {" 1", {}},
                          {"1 ", {}},         {"0x1F", {}},                {"", {}},
                          {"12a", {}},        {"00000000001", {}}};
    for (const auto& c : cases) EXPECT_EQ(Crc32::Parse(c.text), c.value) << c.text;
    EXPECT_EQ(Crc32::Parse(Crc32::ToText(3944887181u)), 3944887181u);
}

}  // namespace
