/*
 * Turns PNG bytes on disk into a texture and checks the three outcomes. The fixture encodes one
 * small picture in memory; a test writes its own bytes into a temporary folder, or writes none,
 * and hands the path to the loader. Good bytes give a texture, damaged bytes give nothing plus one
 * warning, and an absent file gives nothing in silence.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Image.h"
#include "engine/render/Texture.h"
#include "tests/engine/io/TempFolder.h"
#include "toolkit/timing/ActionsUtils.h"

using toolkit::ActionsUtils;

namespace {

class LoadPngTest : public ::testing::Test {
protected:
    LoadPngTest() {
        engine::Engine::Reset();
        engine::Image image;
        image.width = 3;
        image.height = 2;
        // Four bytes per pixel, so 3 * 2 * 4 = 24 bytes, each 200.
        image.pixels.assign(3 * 2 * 4, 200);
        png = *engine::Image::EncodePng(image);
    }
    ~LoadPngTest() override { engine::Engine::Reset(); }

    std::string Write(const std::string& name, std::span<const std::uint8_t> bytes) const {
        auto path = folder / name;
        EXPECT_TRUE(engine::Files::WriteBytes(path, bytes));
        return path.string();
    }

    engine::test::TempFolder folder;
    std::vector<std::uint8_t> png;
};

TEST_F(LoadPngTest, AValidFileBecomesATextureOfItsSizeNamedAfterTheFile) {
    auto texture = ActionsUtils::LoadPNG(Write("app.icon.png", png));
    ASSERT_TRUE(texture);
    // The name stops at the first dot: app.icon.png gives app, not app.icon.
    EXPECT_EQ(texture->Name(), "app");
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    EXPECT_EQ(texture->Pixels()[0], 200);
}

TEST_F(LoadPngTest, ADamagedFileIsNoTextureAndIsLogged) {
    engine::LogCapture log;
    // Half the encoded bytes leave a file that exists but holds no complete picture.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_FALSE(ActionsUtils::LoadPNG(Write("broken.png", truncated)));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(LoadPngTest, AMissingFileIsNoTextureAndNoLog) {
    engine::LogCapture log;
    EXPECT_FALSE(ActionsUtils::LoadPNG((folder / "absent.png").string()));
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
