/*
 * Saves painted textures to a temporary data folder and loads them back, checking pixels, change
 * counts and the files on disk. The fixture redirects the global persistent path for the length of
 * each test, and PaintStore finds its paint folder below it. Failed loads must leave the target
 * texture as it was, and refused names must leave the disk as it was.
 */
#include "engine/paint/PaintStore.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"

#include "tests/engine/io/TempFolder.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class PaintStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path is global to the process, so the old one is kept for TearDown to put back.
        old_ = Files::PersistentDataPath();
        Files::SetPersistentDataPath(temp_.Path());
    }
    void TearDown() override { Files::SetPersistentDataPath(old_); }

    // Mixes a soft, half-transparent stroke with a hard opaque one, so the round trip has partial
    // alpha to preserve. The unequal sides, 9 by 5, would expose swapped width and height.
    static PaintTexture Painted() {
        PaintTexture t(9, 5);
        t.Paint({BrushMode::Blend, Color(0.2f, 0.4f, 0.6f, 0.5f), 3, 0.5f}, {2, 2});
        t.Paint({BrushMode::Blend, Color(1, 0, 0, 1), 2, 1}, {8, 4});
        return t;
    }

    test::TempFolder temp_;
    std::filesystem::path old_;
};

TEST_F(PaintStoreTest, SavedTextureComesBackExactly) {
    PaintTexture painted = Painted();
    ASSERT_TRUE(PaintStore::Save("Rainbow Part 1_default", painted));
    EXPECT_TRUE(Files::Exists(temp_ / "paint/Rainbow Part 1_default.png"));
    EXPECT_TRUE(PaintStore::Exists("Rainbow Part 1_default"));

    PaintTexture loaded(9, 5);
    // A new texture starts wholly dirty. Emptying that first means the full rectangle expected
    // below can come from Load alone.
    loaded.TakeDirty();
    ASSERT_TRUE(PaintStore::Load("Rainbow Part 1_default", loaded));
    EXPECT_EQ(loaded.GetImage().pixels, painted.GetImage().pixels);
    EXPECT_EQ(loaded.ChangedCount(), painted.ChangedCount());
    EXPECT_EQ(loaded.Dirty(), (PixelRect{0, 0, 9, 5}));  // all of it goes up again

    EXPECT_TRUE(PaintStore::Delete("Rainbow Part 1_default"));
    EXPECT_FALSE(PaintStore::Exists("Rainbow Part 1_default"));
    EXPECT_TRUE(PaintStore::Delete("Rainbow Part 1_default"));  // already gone is fine
}

TEST_F(PaintStoreTest, LoadLeavesTheTextureAloneWhenThereIsNothingFitting) {
    PaintTexture painted = Painted();
    ASSERT_TRUE(PaintStore::Save("wide", painted));
    ASSERT_TRUE(Files::WriteText(temp_ / "paint/broken.png", "not a picture"));

    PaintTexture t(4, 4);
    t.Paint({BrushMode::Blend, Color::White(), 1, 1}, {1, 1});
    auto before = t.GetImage().pixels;
    {
        LogCapture log;
        EXPECT_FALSE(PaintStore::Load("never-stored", t));
        EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);  // nothing stored is a normal answer
    }
    // The first capture has ended with its block, so this one counts just the two failing loads,
    // one warning each.
    LogCapture log;
    EXPECT_FALSE(PaintStore::Load("wide", t));  // another size
    EXPECT_FALSE(PaintStore::Load("broken", t));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 2);
    EXPECT_EQ(t.GetImage().pixels, before);
    // Radius 1 around (1, 1) reaches the four pixel centres about 0.71 away; the next nearest are
    // about 1.58 away.
    EXPECT_EQ(t.ChangedCount(), 4);

    PaintTexture unsized;  // one without a size yet takes the stored one
    EXPECT_TRUE(PaintStore::Load("wide", unsized));
    EXPECT_EQ(unsized.Width(), 9);
}

TEST_F(PaintStoreTest, RefusesNamesThatAreNotPlainFileNames) {
    // Lies one level above the paint folder, exactly where "../victim" with its extension would
    // lead, so the text read back at the end shows that neither Save nor Delete got there.
    ASSERT_TRUE(Files::WriteText(temp_ / "victim.png", "keep"));
    PaintTexture t = Painted();
    for (const char* name : {"a/b", "../victim", "/tmp/x", "..", ".", "", "a\\b", "line\nbreak"}) {
        LogCapture log;
        EXPECT_FALSE(PaintStore::Save(name, t)) << name;
        EXPECT_FALSE(PaintStore::Load(name, t)) << name;
        EXPECT_FALSE(PaintStore::Delete(name)) << name;
        EXPECT_FALSE(PaintStore::Exists(name)) << name;
        EXPECT_GE(log.Count(LogLevel::Error), 4) << name;
    }
    EXPECT_EQ(Files::ReadText(temp_ / "victim.png"), "keep");
    // 252 letters and the four of ".png" make 256, one over the usual limit of 255 for a file
    // name.
    EXPECT_FALSE(PaintStore::Save(std::string(252, 'a'), t));  // too long with its extension
    EXPECT_TRUE(Files::List(temp_ / "paint").empty());
}

}  // namespace
}  // namespace engine
