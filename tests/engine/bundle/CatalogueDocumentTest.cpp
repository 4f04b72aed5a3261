/*
 * Runs CatalogueDocument::Parse over a table of texts and checks which ones it accepts, then looks
 * keys up in one accepted document. The table covers the outer shape, the shape of an entry, and
 * the limits on keys, paths and kinds.
 */
#include <gtest/gtest.h>

#include "engine/bundle/CatalogueDocument.h"

using namespace engine;

namespace {

TEST(CatalogueDocument, ShapesOfTheDocument) {
    struct Case {
        const char* what;
        const char* text;
        bool ok;
    };
    // The first case puts kind before path in one entry, so member order must not matter. The
    // second nests a member named entries inside tail, which must not be taken for the real one.
    // The last two use plain literals for their escapes: the control character reaches the parser
    // as a JSON escape, while the 0xFF is a raw byte that valid UTF-8 never contains.
    const Case cases[] = {
        {"entries of every kind", R"({"entries": {"a": {"path": "A/a", "kind": "template"}, "b/c.asset": {"kind": "data", "path": "B/c"}, "d": {"path": "d.png", "kind": "asset"}}})", true},
        {"other members, nested ones too, are ignored",
         R"({"// note": [1, {"x": 2}], "version": 3, "entries": {"a": {"path": "A/a", "kind": "template", "extra": {"p": [1, "s"]}}}, "tail": {"entries": 5}})", true},
        {"no entries", "{\"entries\": {}}", true},
        {"not JSON", "{\"entries\": {", false},
        {"an array", "[]", false},
        {"a number", "5", false},
        {"empty text", "", false},
        {"entries missing", R"({"other": {}})", false},
        {"entries an array", R"({"entries": []})", false},
        {"entries text", R"({"entries": "a"})", false},
        {"an entry that is text", R"({"entries": {"a": "A/a"}})", false},
        {"an entry that is an array", R"({"entries": {"a": ["A/a"]}})", false},
        {"path missing", R"({"entries": {"a": {"kind": "template"}}})", false},
        {"path a number", R"({"entries": {"a": {"path": 5, "kind": "template"}}})", false},
        {"path an object", R"({"entries": {"a": {"path": {"p": "A"}, "kind": "template"}}})", false},
        {"path leaving its folder", R"({"entries": {"a": {"path": "../A/a", "kind": "template"}}})", false},
        {"path absolute", R"({"entries": {"a": {"path": "/etc/a", "kind": "template"}}})", false},
        {"kind missing", R"({"entries": {"a": {"path": "A/a"}}})", false},
        {"kind unknown", R"({"entries": {"a": {"path": "A/a", "kind": "code"}}})", false},
        {"an empty key", R"({"entries": {"": {"path": "A/a", "kind": "template"}}})", false},
        {"a key with a control character", "{\"entries\": {\"a\\u0001\": {\"path\": \"A/a\", \"kind\": \"template\"}}}", false},
        {"invalid UTF-8", "{\"entries\": {\"\xff\": {\"path\": \"A/a\", \"kind\": \"template\"}}}", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto document = CatalogueDocument::Parse(c.text, error);
        // Checked in both directions: a refusal must explain itself, and a document that parses
        // must leave the error empty.
        EXPECT_EQ(document.has_value(), c.ok) << error;
        EXPECT_EQ(error.empty(), c.ok);
    }
    std::string error;
    // Uses the first case again, so that one has to stay the table's valid document with three
    // entries.
    auto document = CatalogueDocument::Parse(cases[0].text, error);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->Size(), 3u);
    ASSERT_TRUE(document->Find("b/c.asset"));
    EXPECT_EQ(document->Find("b/c.asset")->path, "B/c");
    EXPECT_EQ(document->Find("b/c.asset")->kind, AssetKind::Data);
    // Keys match whole, slashes included: c is a part of b/c.asset but no key of its own.
    EXPECT_EQ(document->Find("c"), nullptr);
}

}  // namespace
