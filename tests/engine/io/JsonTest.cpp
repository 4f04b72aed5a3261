/*
 * Pins down how the Json wrapper turns failures into values: parsing, typed reads and struct
 * conversion report an error text instead of throwing. Text goes through Parse first, and the
 * resulting value is then passed to Find, Get, Read or TryFrom. Those differ in how they treat an
 * absent key: Find gives null, Get an error, Read leaves the target alone, and TryFrom falls back
 * on the struct's defaults.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace engine {

struct Level {
    std::string name;
    int stars = 3;
    std::vector<std::string> items;
};
// The generated conversion functions are found by argument-dependent lookup, so the macro stands
// in Level's own namespace. A key that is absent takes its value from a default-constructed Level,
// which gives stars its 3.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Level, name, stars, items)

namespace {

TEST(Json, ParseReportsErrorsInsteadOfThrowing) {
    // Besides cut text, the list has a sound document with a trailing character and a byte that
    // can't occur in UTF-8.
    for (const char* bad : {"", "{", "{\"a\":}", "[1,2", "nul", "{\"a\":1}x", "\xFF"}) {
        auto parsed = Json::Parse(bad);
        EXPECT_FALSE(parsed) << bad;
        EXPECT_FALSE(parsed.error.empty()) << bad;
    }
    auto good = Json::Parse(R"({"a": [1, 2.5, "x"]})");
    ASSERT_TRUE(good) << good.error;
    EXPECT_EQ((*good.value)["a"][2], "x");
}

// Nesting of depth levels, open and close, around a leaf.
std::string Nested(int depth, const std::string& open, const std::string& close, const std::string& leaf = "1") {
    // Nested(2, "[", "]") gives "[[1]]".
    std::string text;
    text.reserve(static_cast<std::size_t>(depth) * (open.size() + close.size()) + leaf.size());
    for (int i = 0; i < depth; ++i) text += open;
    text += leaf;
    for (int i = 0; i < depth; ++i) text += close;
    return text;
}

TEST(Json, RefusesHostileTextWithoutBuildingIt) {
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
        const char* fragment;
    };
    // The s suffix keeps the text after the NUL; a plain literal converted to std::string would
    // end there. In the first case "[1]" fills offsets 0 to 2, so the NUL is at 3. The last case
    // hides the depth in a member, behind a harmless first one.
    const Case cases[] = {
        {"NUL after a document", "[1]\0garbage"s, "NUL byte at offset 3"},
        {"NUL inside a string", "[\"a\0b\"]"s, "NUL byte"},
        {"arrays past the limit", Nested(Json::kMaxDepth + 1, "[", "]"), "nested deeper than"},
        {"objects past the limit", Nested(Json::kMaxDepth + 1, "{\"a\":", "}"), "nested deeper than"},
        {"300,000 arrays", Nested(300000, "[", "]"), "nested deeper than"},
        {"a deep member of a manifest", R"({"name": "x", "files": )" + Nested(200000, "[", "]", "") + "}", "nested deeper than"},
    };
    for (const auto& c : cases) {
        auto parsed = Json::Parse(c.text);
        EXPECT_FALSE(parsed) << c.what;
        EXPECT_NE(parsed.error.find(c.fragment), std::string::npos) << c.what << ": " << parsed.error;
    }
    // Together with the kMaxDepth + 1 cases above this fixes the limit exactly, for arrays and for
    // objects.
    EXPECT_TRUE(Json::Parse(Nested(Json::kMaxDepth, "[", "]"))) << "the limit itself is allowed";
    EXPECT_TRUE(Json::Parse(Nested(Json::kMaxDepth, "{\"a\":", "}")));
}

TEST(Json, FindReadsAMemberInPlace) {
    auto object = *Json::Parse(R"({"list": [1, 2], "n": 3})").value;
    const Json::Value* list = Json::Find(object, "list");
    ASSERT_NE(list, nullptr);
    // Equal addresses prove that no copy is made, so the pointer is good only while object keeps
    // that member.
    EXPECT_EQ(list, &object["list"]);
    EXPECT_EQ(Json::Find(object, "missing"), nullptr);
    EXPECT_EQ(Json::Find(object["list"], "n"), nullptr) << "an array has no members";
}

TEST(Json, GetChecksKindAndRangeAndNamesTheKey) {
    auto object = *Json::Parse(R"({"int": 7, "big": 5000000000, "neg": -1, "real": 2.5, "text": "hi",
                                   "flag": true, "list": [1]})").value;
    EXPECT_EQ(Json::Get<int>(object, "int").value, 7);
    // 5,000,000,000 is above the 32-bit maximum of 2,147,483,647: it fits here, and the same key
    // fails as int below.
    EXPECT_EQ(Json::Get<std::int64_t>(object, "big").value, 5000000000);
    EXPECT_EQ(Json::Get<double>(object, "int").value, 7.0);  // any number reads as floating
    EXPECT_EQ(Json::Get<std::string>(object, "text").value, "hi");
    EXPECT_EQ(Json::Get<bool>(object, "flag").value, true);

    struct Failure {
        JsonResult<int> result;
        const char* fragment;
    };
    // A fraction is refused, not cut to 2, and a boolean does not count as a number. In the last
    // case the container itself is of the wrong kind, so the message speaks of that.
    const Failure failures[] = {
        {Json::Get<int>(object, "missing"), "'missing': missing"},
        {Json::Get<int>(object, "text"), "'text': expected integer, got string"},
        {Json::Get<int>(object, "real"), "'real': expected integer, got number"},
        {Json::Get<int>(object, "big"), "'big': expected integer"},
        {Json::Get<int>(object, "flag"), "'flag': expected integer, got boolean"},
        {Json::Get<int>(object["list"], "x"), "expected object, got array"},
    };
    for (const auto& f : failures) {
        EXPECT_FALSE(f.result.value.has_value()) << f.fragment;
        EXPECT_NE(f.result.error.find(f.fragment), std::string::npos) << f.result.error;
    }
    // A plain conversion would wrap -1 to a huge positive number.
    EXPECT_FALSE(Json::Get<unsigned>(object, "neg"));
    EXPECT_FALSE(Json::Get<std::string>(object, "int"));
    EXPECT_FALSE(Json::Get<bool>(object, "int"));
}

TEST(Json, ReadLeavesAbsentFieldsAlone) {
    auto object = *Json::Parse(R"({"version": "2.0", "build": "x"})").value;
    // One error string serves all three calls; the text checked at the end comes from the third,
    // the only one that fails.
    std::string version = "1.0", missing = "kept", error;
    int build = 4;
    EXPECT_TRUE(Json::Read(object, "version", version, error));
    EXPECT_TRUE(Json::Read(object, "absent", missing, error));
    EXPECT_FALSE(Json::Read(object, "build", build, error));
    EXPECT_EQ(version, "2.0");
    EXPECT_EQ(missing, "kept");
    // A value of the wrong kind fails the read but leaves the old value in place.
    EXPECT_EQ(build, 4);
    EXPECT_EQ(error, "'build': expected integer, got string");
}

TEST(Json, StructsMapToNamedFieldsWithDefaults) {
    auto level = Json::TryFrom<Level>(*Json::Parse(R"({"name": "farm", "items": ["hoe"]})").value);
    ASSERT_TRUE(level) << level.error;
    EXPECT_EQ(level.value->name, "farm");
    EXPECT_EQ(level.value->stars, 3);
    EXPECT_EQ(level.value->items, std::vector<std::string>{"hoe"});

    auto wrong = Json::TryFrom<Level>(*Json::Parse(R"({"name": 5})").value);
    EXPECT_FALSE(wrong);
    EXPECT_FALSE(wrong.error.empty());
}

TEST(Json, WriteNeverThrowsOnInvalidText) {
    // 0xFF is not valid UTF-8, and nlohmann's dump throws on such text by default, so Write has to
    // handle it differently.
    Json::Value value = {{"name", std::string("bad \xFF byte")}};
    std::string written;
    EXPECT_NO_THROW(written = Json::Write(value));
    // The output must be valid JSON again, not just free of exceptions.
    EXPECT_TRUE(Json::Parse(written)) << written;
}

}  // namespace
}  // namespace engine
