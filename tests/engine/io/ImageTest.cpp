/*
 * Runs Image's PNG encoder and its PNG and JPEG decoder over pictures built in memory. Gradient
 * supplies exact pixels for the lossless round trip, and EncodeJpeg calls libjpeg directly to make
 * JPEG input. The later tests damage such files, or make tiny ones claim huge sizes, and expect
 * Decode to return no image and a filled error text. The last test guards the other side: the
 * limits that stop those files must still let very compressible pictures through.
 */
#include "engine/io/Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "tests/engine/io/PictureBombs.h"

namespace engine {
namespace {

// Both sides must be at least 2, since the ramps divide by width - 1 and height - 1. With width 7,
// column 3 gets red 3 * 255 / 6 = 127.
Image Gradient(int width, int height) {
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cast makes the whole index size_t arithmetic. For width 7, pixel (2, 1) starts
            // at byte (7 + 2) * 4 = 36.
            auto* p = &image.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
            p[2] = 40;
            // Alpha alternates between opaque and half in a checkerboard, so a decoder that drops
            // or premultiplies alpha fails the comparison.
            p[3] = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 128);
        }
    }
    return image;
}

// Left half red, right half blue, so the decoded picture can be checked despite JPEG loss.
std::vector<std::uint8_t> EncodeJpeg(int width, int height, bool grey = false) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The error handler must be in place before jpeg_create_compress, which can already report
    // errors through it. The standard handler ends the process on a fatal error.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // A null buffer makes libjpeg allocate the output with malloc and grow it as needed; the
    // caller then owns it, hence the free below.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on in_color_space, so that is set first, and the quality afterwards so
    // the defaults don't overwrite it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * info.input_components);
    // jpeg_write_scanlines advances next_scanline, so the loop needs no counter of its own.
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            if (grey) {
                row[x] = 200;
            } else {
                bool left = x < width / 2;
                row[x * 3 + 0] = left ? 255 : 0;
                row[x * 3 + 1] = 0;
                row[x * 3 + 2] = left ? 0 : 255;
            }
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress has flushed the output. Destroying
    // the compressor does not free this memory.
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

// The pointer reaches into image.pixels, so it is good only while that image lives and its vector
// is not resized. Coordinates must lie inside the picture.
const std::uint8_t* Pixel(const Image& image, int x, int y) {
    return &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    auto original = Gradient(7, 5);  // odd sizes catch stride mistakes
    auto png = Image::EncodePng(original);
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(Image::DetectFormat(*png), ImageFormat::Png);

    auto decoded = Image::Decode(*png);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->width, 7);
    EXPECT_EQ(decoded.image->height, 5);
    // PNG is lossless, so exact equality is fair, alpha included.
    EXPECT_EQ(decoded.image->pixels, original.pixels);
}

TEST(Image, EncodeRefusesInconsistentImages) {
    EXPECT_FALSE(Image::EncodePng(Image{}).has_value());
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes; 15 is one short.
    EXPECT_FALSE(Image::EncodePng(Image{2, 2, std::vector<std::uint8_t>(15)}).has_value());
}

TEST(Image, JpegDecodesToRgba) {
    auto jpeg = EncodeJpeg(16, 8);
    EXPECT_EQ(Image::DetectFormat(jpeg), ImageFormat::Jpeg);
    auto decoded = Image::Decode(jpeg);
    ASSERT_TRUE(decoded) << decoded.error;
    ASSERT_EQ(decoded.image->width, 16);
    ASSERT_EQ(decoded.image->height, 8);
    ASSERT_EQ(decoded.image->pixels.size(), 16u * 8 * 4);
    // Both samples keep well away from column 8, where red meets blue and JPEG smears the colours.
    const auto* left = Pixel(*decoded.image, 2, 4);
    const auto* right = Pixel(*decoded.image, 13, 4);
    EXPECT_GT(left[0], 200);
    EXPECT_LT(left[2], 60);
    EXPECT_LT(right[0], 60);
    EXPECT_GT(right[2], 200);
    // JPEG carries no alpha, so the decoder has to fill in opaque.
    EXPECT_EQ(left[3], 255);

    auto grey = Image::Decode(EncodeJpeg(4, 4, true));
    ASSERT_TRUE(grey) << grey.error;
    const auto* g = Pixel(*grey.image, 1, 1);
    // The grey level may drift a little through quantisation, but the one channel is copied to all
    // three, so those must match exactly.
    EXPECT_NEAR(g[0], 200, 3);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);
    EXPECT_EQ(g[3], 255);
}

TEST(Image, BrokenDataIsAnErrorNotACrash) {
    auto png = *Image::EncodePng(Gradient(32, 32));
    auto jpeg = EncodeJpeg(32, 32);
    // Takes its bytes by value, so every case starts from the intact file.
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    // The filler depends only on the position, which keeps failures repeatable: byte 8 becomes (8
    // * 131 + 7) mod 256 = 31.
    auto corrupt = [](std::vector<std::uint8_t> bytes, std::size_t from) {
        for (std::size_t i = from; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The cut points follow the formats. A PNG signature is 8 bytes; 20 bytes end after the width
    // and before the height. The closing IEND chunk takes 12 bytes, so removing 14 also takes two
    // checksum bytes from the chunk before it.
    const Case cases[] = {
        {"empty", {}},
        {"not an image", {'G', 'I', 'F', '8', '9', 'a', 0, 0}},
        {"png magic only", cut(png, 8)},
        {"png cut in header", cut(png, 20)},
        {"png cut in pixels", cut(png, png.size() / 2)},
        {"png cut in checksum", cut(png, png.size() - 14)},
        {"png garbage after magic", corrupt(png, 8)},
        {"png garbage in pixels", corrupt(png, png.size() / 2)},
        {"jpeg magic only", cut(jpeg, 3)},
        {"jpeg cut in header", cut(jpeg, 100)},
        {"jpeg cut in pixels", cut(jpeg, jpeg.size() - 40)},
        {"jpeg garbage after magic", corrupt(jpeg, 3)},
        {"jpeg garbage in pixels", corrupt(jpeg, jpeg.size() / 2)},
    };
    for (const auto& c : cases) {
        auto result = Image::Decode(c.bytes);
        // libjpeg by itself only warns about missing or corrupt pixel data and fills the gap, so a
        // decoder built on it must turn that warning into a failure to pass the last JPEG cases.
        EXPECT_FALSE(result) << c.name;
        EXPECT_FALSE(result.error.empty()) << c.name;
    }
}

// A real small JPEG whose frame header is rewritten to claim width x height.
std::vector<std::uint8_t> JpegClaiming(std::uint16_t width, std::uint16_t height) {
    auto bytes = EncodeJpeg(16, 16);
    // The bound covers i + 8, the furthest byte written below.
    for (std::size_t i = 0; i + 8 < bytes.size(); ++i) {
        // FF C0 starts a baseline frame header: two length bytes, one for precision, then height
        // before width, each high byte first. A width of 4097 is stored as 0x10, 0x01.
        if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
            bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
            bytes[i + 6] = static_cast<std::uint8_t>(height);
            bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
            bytes[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return bytes;
}

// Small files claiming huge pictures are refused before the pixels are allocated; remote
// pictures have the smaller budget.
TEST(Image, PictureBombsAreRefusedBeforeAllocating) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::uint64_t budget;
        const char* fragment;
    };
    // The sizes sit around the limits. 4096 x 4096 is 16,777,216 pixels and passes the remote
    // limit, failing only for lack of data; one more column adds 4096 pixels and is refused by
    // count. 8192 x 8192 does the same for the general limit.
    const Case cases[] = {
        {"png 16384 square", test::PngClaiming(16384, 16384), Image::kMaxPixels, "more pixels than allowed"},
        {"png at the budget, nearly no data", test::PngClaiming(8192, 8192), Image::kMaxPixels, "too little data"},
        {"png 4096 square, nearly no data", test::PngClaiming(4096, 4096), Image::kMaxRemotePixels, "too little data"},
        {"png past the remote budget", test::PngClaiming(4097, 4096), Image::kMaxRemotePixels, "more pixels than allowed"},
        {"jpeg 16384 square", JpegClaiming(16384, 16384), Image::kMaxPixels, "more pixels than allowed"},
        {"jpeg at the budget, nearly no data", JpegClaiming(8192, 8192), Image::kMaxPixels, "too little data"},
        {"jpeg past the remote budget", JpegClaiming(4096, 4097), Image::kMaxRemotePixels, "more pixels than allowed"},
    };
    for (const auto& c : cases) {
        // Keeps the premise true: each input really is tiny, whatever size it claims.
        ASSERT_LT(c.bytes.size(), 1000u) << c.name;
        auto result = Image::Decode(c.bytes, c.budget);
        EXPECT_FALSE(result) << c.name;
        // The text tells which check refused the file, so a case can't pass by failing for another
        // reason.
        EXPECT_NE(result.error.find(c.fragment), std::string::npos) << c.name << ": " << result.error;
    }
}

// The checks leave real pictures alone, the most compressible ones included.
TEST(Image, FlatLargePicturesStillDecode) {
    // Every byte is 200, so 4,194,304 bytes of pixels shrink to very little. A minimum-data check
    // that is too strict would refuse this picture.
    Image flat{1024, 1024, std::vector<std::uint8_t>(1024u * 1024u * 4u, 200)};
    auto png = Image::EncodePng(flat);
    ASSERT_TRUE(png);
    auto decoded = Image::Decode(*png, Image::kMaxRemotePixels);
    ASSERT_TRUE(decoded) << decoded.error;
    EXPECT_EQ(decoded.image->width, 1024);
    // The grey JPEG is one flat level as well, which puts the same strain on the JPEG check.
    auto jpeg = Image::Decode(EncodeJpeg(1024, 1024, true), Image::kMaxRemotePixels);
    ASSERT_TRUE(jpeg) << jpeg.error;
    EXPECT_EQ(jpeg.image->height, 1024);
}

}  // namespace
}  // namespace engine
