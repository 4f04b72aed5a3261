/*
 * Checks how mapped picture files become sprites: the size they are read and drawn at, what stands
 * in for one that cannot be read, what is cached, and which maps are refused. The fixture writes
 * its own PNG, SVG, damaged files and map to a test folder, then points PictureMap at them, so a
 * path such as "pics/red#100x100" goes from the map to a file and on to a texture. The
 * PictureMapTest cases need no drawing and reset the engine themselves. The last one reads the
 * default map and needs the clip art installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/render/PictureMap.h"
#include "engine/render/Sprites.h"
#include "tests/common/TestHome.h"

namespace engine::test {
namespace {

// A clip-art folder of the test's own: a 40 x 20 red PNG, a 10 x 20 blue SVG, two damaged files,
// and a map naming them.
class PicturesTest : public RenderTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the map and folder set below are not undone by it.
        RenderTest::SetUp();
        Log::SetDebugEnabled(true);
        folder = home.Dir() / "stamps";
        std::filesystem::create_directories(folder / "toys");
        Image red{40, 20, {}};
        for (int i = 0; i < 40 * 20; ++i) red.pixels.insert(red.pixels.end(), {255, 0, 0, 255});
        auto png = Image::EncodePng(red);
        ASSERT_TRUE(png && Files::WriteBytes(folder / "toys/red.png", *png));
        ASSERT_TRUE(Files::WriteText(folder / "toys/blue.svg",
                                     R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="20">)"
                                     R"(<rect width="10" height="20" fill="#0000ff"/></svg>)"));
        // The first 33 bytes of a PNG are its signature and header, so 40 keep a valid size but no
        // picture data: the damage shows only when the pixels are decoded.
        std::vector<std::uint8_t> broken(png->begin(), png->begin() + 40);  // a cut-off PNG
        ASSERT_TRUE(Files::WriteBytes(folder / "toys/broken.png", broken));
        ASSERT_TRUE(Files::WriteText(folder / "toys/broken.svg", "<svg width='10' height='20'><rect"));
        ASSERT_TRUE(Files::WriteText(home.Dir() / "map.json", R"({"pictures": {
            "pics/red": {"path": "toys/red.png"},
            "pics/blue": {"path": "toys/blue.svg"},
            "pics/dim": {"path": "toys/red.png", "tint": [0.5, 1, 1], "scale": 0.5},
            "pics/absent": {"path": "toys/absent.png"},
            "pics/broken": {"path": "toys/broken.png"},
            "pics/broken_svg": {"path": "toys/broken.svg"}}})"));
        ASSERT_TRUE(PictureMap::Load(home.Dir() / "map.json"));
        PictureMap::SetFolder(folder);
    }
    void TearDown() override {
        Log::SetDebugEnabled(false);
        RenderTest::TearDown();
    }

    TestHome home{"pictures"};
    std::filesystem::path folder;
};

TEST_F(PicturesTest, MappedPngAndSvgFitTheSizeDrawn) {
    struct Case {
        const char* path;
        int width, height;  // of the picture read
        Vector2 size;       // drawn, in world units
        Rgb color;
    };
    // The picture is fitted inside the size asked for and keeps its shape: 40 x 20 in 30 x 60
    // becomes 30 x 15, and 10 x 20 in 80 x 20 stays 10 x 20. The scale of 0.5 halves the fitted
    // 100 x 50 to 50 x 25, and the tint turns red 255 into 128. For 8000 x 8000 the texture stops
    // at 2048 x 1024 while the sprite still measures 80 x 40 units.
    const Case cases[] = {
        {"pics/red#100x100", 100, 50, {1, 0.5f}, kRed},
        {"pics/red#30x60", 30, 15, {0.3f, 0.15f}, kRed},
        {"pics/blue#100x100", 50, 100, {0.5f, 1}, kBlue},
        {"pics/blue#80x20", 10, 20, {0.1f, 0.2f}, kBlue},
        {"pics/dim#100x100", 50, 25, {0.5f, 0.25f}, {128, 0, 0}},
        {"pics/red#8000x8000", 2048, 1024, {80, 40}, kRed},  // read smaller, drawn as large
    };
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto sprite = Sprites::Load(c.path);
        ASSERT_TRUE(sprite->HasPicture());
        const auto& texture = *sprite->GetTexture();
        EXPECT_EQ(texture.Width(), c.width);
        EXPECT_EQ(texture.Height(), c.height);
        EXPECT_NEAR(sprite->Size().x, c.size.x, 1e-3f);
        EXPECT_NEAR(sprite->Size().y, c.size.y, 1e-3f);
        // The middle pixel, four bytes each, row after row.
        const auto* p = &texture.Pixels()[(static_cast<size_t>(c.height / 2) * c.width + c.width / 2) * 4];
        EXPECT_TRUE(Near({p[0], p[1], p[2]}, c.color)) << Rgb{p[0], p[1], p[2]};
        EXPECT_EQ(p[3], 255);
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Message), 0);
}

TEST_F(PicturesTest, WhatCannotBeHadIsAStandInWithOneDebugLine) {
    struct Case {
        const char* what;
        const char* path;
        bool folderGone;
    };
    const Case cases[] = {
        {"no package", "pics/red#100x100", true},
        {"no file", "pics/absent#100x100", false},
        {"damaged PNG", "pics/broken#100x100", false},
        {"damaged SVG", "pics/broken_svg#100x100", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        // Reset drops the map set up by the fixture, so each case loads it again and chooses its
        // folder.
        ASSERT_TRUE(PictureMap::Load(home.Dir() / "map.json"));
        PictureMap::SetFolder(c.folderGone ? home.Dir() / "not-installed" : folder);
        // Capture starts after the map is loaded, so only lines from loading the sprite are
        // counted.
        LogCapture log;
        auto sprite = Sprites::Load(c.path);
        EXPECT_FALSE(sprite->HasPicture());
        EXPECT_EQ(sprite->Size(), Vector2(1, 1));
        // Clearing the sprites forces a second load, and the single line expected below shows that
        // the failure is remembered and not reported again.
        Sprites::Clear();
        EXPECT_FALSE(Sprites::Load(c.path)->HasPicture());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Debug);
        EXPECT_TRUE(log.ContainsPart("stand-in"));
    }
}

TEST_F(PicturesTest, EachPictureIsDecodedOnce) {
    auto first = Sprites::Load("pics/red#100x100");
    ASSERT_TRUE(first->HasPicture());
    std::filesystem::remove(folder / "toys/red.png");
    // Both the reference held here and the sprite cache are let go, so the second load has to
    // build a new sprite from a decoded picture kept elsewhere.
    first.reset();
    Sprites::Clear();
    auto again = Sprites::Load("pics/red#100x100");
    ASSERT_TRUE(again->HasPicture()) << "read from the cache, not the file";
    EXPECT_EQ(again->GetTexture()->Width(), 100);
}

TEST_F(PicturesTest, ScreenshotShowsTheMappedPictures) {
    auto red = Object::Create("ball").AddComponent<SpriteRenderer>();
    red->SetSprite(Sprites::Load("pics/red#100x100"));
    auto blue = Object::Create("car");
    blue.transform().SetPosition({1.2f, 0, 0});
    blue.AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load("pics/blue#100x100"));
    Image f = Frame();
    EXPECT_EQ(At(f, 0, 0), kRed);
    // The red picture is 1 x 0.5 units, so it ends at y 0.25. The blue one is 0.5 x 1 around x
    // 1.2: it reaches y 0.5 but ends at x 1.45, short of the last probe at 1.6.
    EXPECT_EQ(At(f, 0, 0.4f), kBlack) << "the picture keeps its shape inside the size drawn";
    EXPECT_EQ(At(f, 1.2f, 0.4f), kBlue);
    EXPECT_EQ(At(f, 1.2f + 0.4f, 0), kBlack);
}

TEST(PictureMapTest, AMapThatDoesNotReadMapsNothing) {
    // In turn: text that is not JSON, a path that climbs out of the folder, an absolute path, an
    // unknown key, a tint of two numbers, a scale of 0 and an entry without a path. The last map
    // also holds a good entry, which must not survive: one bad entry refuses the whole map.
    const char* maps[] = {
        "not json",
        R"({"pictures": {"a": {"path": "../../etc/passwd.png"}}})",
        R"({"pictures": {"a": {"path": "/usr/share/a.png"}}})",
        R"({"pictures": {"a": {"path": "a.png", "tnt": [1, 0, 0]}}})",
        R"({"pictures": {"a": {"path": "a.png", "tint": [1, 0]}}})",
        R"({"pictures": {"a": {"path": "a.png", "scale": 0}}})",
        R"({"pictures": {"ok": {"path": "ok.png"}, "a": {"scale": 2}}})",
    };
    TestHome home{"picture-map"};
    for (const char* text : maps) {
        SCOPED_TRACE(text);
        Engine::Reset();
        ASSERT_TRUE(Files::WriteText(home.Dir() / "map.json", text));
        LogCapture log;
        EXPECT_FALSE(PictureMap::Load(home.Dir() / "map.json"));
        // One warning for each map, however it fails.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
        EXPECT_FALSE(PictureMap::Find("a"));
        EXPECT_FALSE(PictureMap::Find("ok"));
    }
    Engine::Reset();
}

// The game's own map reads, and with the clip art installed every entry is a picture.
TEST(PictureMapTest, AuthoredMapNamesPicturesThatLoad) {
    Engine::Reset();
    ASSERT_TRUE(PictureMap::Load(PictureMap::DefaultFile()));
    // Load() has just read the same file, so the text is used without a check of its own.
    auto parsed = Json::Parse(*Files::ReadText(PictureMap::DefaultFile()));
    ASSERT_TRUE(parsed);
    const auto& pictures = (*parsed.value)["pictures"];
    // An empty map would let the loop below pass without testing anything.
    EXPECT_FALSE(pictures.empty());
    if (!std::filesystem::is_directory(PictureMap::Folder())) GTEST_SKIP() << "clip art not installed";
    for (const auto& [name, entry] : pictures.items()) {
        // The map's names carry no size, so one is added to make a path that Sprites::Load()
        // takes.
        EXPECT_TRUE(Sprites::Load(name + "#100x100")->HasPicture()) << name;
    }
    Engine::Reset();
}

}  // namespace
}  // namespace engine::test
