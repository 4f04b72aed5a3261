/*
 * Checks the two gates through which untrusted names become paths: a test for a single plain file
 * name, and a join of a relative path onto a root. Both work from tables, so a new rule is added
 * as a row. The join is judged by where the normalised path ends up, and a refusal comes back as
 * an empty optional.
 */
#include "engine/io/SafePath.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(SafePath, PlainFileNames) {
    struct Case {
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"level1.json", true},
        {".hidden", true},
        {"..x", true},
        {"name with spaces.png", true},
        {"\xC3\xA9t\xC3\xA9.txt", true},  // UTF-8 is fine
        {"", false},
        {".", false},
        {"..", false},
        {"a/b", false},
        {"/etc", false},
        {"a\\b", false},
        {"tab\tname", false},
        {"line\nbreak", false},
        {"del\x7F", false},
        {std::string("nul\0name", 8), false},
        {std::string(256, 'a'), false},
    };
    // The NUL row passes its length, 8, because a plain literal would stop at the NUL and test the
    // acceptable name "nul".
    for (const auto& c : cases) {
        EXPECT_EQ(SafePath::IsPlainFileName(c.name), c.plain) << '"' << c.name << '"';
    }
}

TEST(SafePath, JoinStaysInsideRoot) {
    const std::filesystem::path root = "/data/sandbox";
    struct Case {
        std::string relative;
        const char* expected;  // nullptr when refused
    };
    const Case cases[] = {
        {"a.txt", "/data/sandbox/a.txt"},
        {"levels/one/a.json", "/data/sandbox/levels/one/a.json"},
        {"./a/./b", "/data/sandbox/a/b"},
        {"a/../b", "/data/sandbox/b"},
        {"a//b", "/data/sandbox/a/b"},
        {"..", nullptr},
        {"../x", nullptr},
        {"a/../../x", nullptr},
        {"../sandbox2/x", nullptr},  // shares a prefix with the root, still outside
        {"../sandbox/x", "/data/sandbox/x"},
        {"a/..", nullptr},  // the root itself is not a file inside it
        {".", nullptr},
        {"", nullptr},
        {"/etc/passwd", nullptr},
        {"a\\..\\..\\x", nullptr},
        {std::string("a\0b", 3), nullptr},
        {"a\nb", nullptr},
    };
    // Climbing is judged on the result: "a/../../x" goes into a, back to the root and then above
    // it, so it is refused, while "../sandbox/x" leaves and comes back in.
    for (const auto& c : cases) {
        auto joined = SafePath::Join(root, c.relative);
        if (c.expected == nullptr) {
            EXPECT_FALSE(joined.has_value()) << '"' << c.relative << "\" gave " << joined.value_or("");
        } else {
            EXPECT_EQ(joined.value_or("<refused>"), std::filesystem::path(c.expected)) << '"' << c.relative << '"';
        }
    }
}

TEST(SafePath, JoinNormalisesTheRootToo) {
    EXPECT_EQ(SafePath::Join("/data/./sandbox/", "x").value_or(""), std::filesystem::path("/data/sandbox/x"));
    EXPECT_FALSE(SafePath::Join("/data/sandbox/", "../x").has_value());
    // A relative root is taken from the working folder, and must still not be climbed out of.
    auto inside = SafePath::Join("data", "x");
    ASSERT_TRUE(inside.has_value());
    // The result is absolute although both arguments were relative.
    EXPECT_EQ(*inside, std::filesystem::current_path() / "data" / "x");
    EXPECT_FALSE(SafePath::Join("data", "../x").has_value());
}

}  // namespace
}  // namespace engine
