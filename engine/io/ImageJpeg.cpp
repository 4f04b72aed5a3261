#include "engine/io/Image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace engine {
namespace {

// libjpeg reports errors by calling error_exit, which must not return; it jumps back here.
// Warnings mean corrupt or truncated data (libjpeg would pad the picture with grey), so
// they end the decode as well.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void Fail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void OnMessage(j_common_ptr info, int level) {
    if (level < 0) Fail(info);  // trace messages (level >= 0) are ignored
}

void CmykToRgba(const std::uint8_t* cmyk, std::uint8_t* rgba, int width, bool inverted) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgba += 4) {
        int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
        if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
        rgba[0] = static_cast<std::uint8_t>(c * k / 255);
        rgba[1] = static_cast<std::uint8_t>(m * k / 255);
        rgba[2] = static_cast<std::uint8_t>(y * k / 255);
        rgba[3] = 255;
    }
}

// Only trivially destructible locals live in this frame, so the longjmp skips no destructor;
// the pixel buffer belongs to the caller and is reached through a pointer.
// Huffman coding spends at least one bit on every 8x8 block of every component, so less data
// than that cannot hold the picture. Arithmetic coding can spend less; only the budget holds there.
bool Plausible(const jpeg_decompress_struct& info, std::size_t bytes) {
    if (info.arith_code) return true;
    std::uint64_t blocks = 0;
    for (int i = 0; i < info.num_components; ++i)
        blocks += static_cast<std::uint64_t>(info.comp_info[i].width_in_blocks) * info.comp_info[i].height_in_blocks;
    return blocks <= static_cast<std::uint64_t>(bytes) * 8;
}

bool DecodeInto(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels, Image* image,
                std::vector<std::uint8_t>* row, JpegErrors* errors) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&errors->manager);
    errors->manager.error_exit = Fail;
    errors->manager.emit_message = OnMessage;
    errors->message[0] = '\0';
    if (setjmp(errors->jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > Image::kMaxSide ||
        info.image_height > Image::kMaxSide) {
        std::snprintf(errors->message, sizeof errors->message, "size out of range");
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (static_cast<std::uint64_t>(info.image_width) * info.image_height > maxPixels) {
        std::snprintf(errors->message, sizeof errors->message, "%ux%u is more pixels than allowed",
                      static_cast<unsigned>(info.image_width), static_cast<unsigned>(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (!Plausible(info, bytes.size())) {
        std::snprintf(errors->message, sizeof errors->message, "too little data for %ux%u pixels",
                      static_cast<unsigned>(info.image_width), static_cast<unsigned>(info.image_height));
        jpeg_destroy_decompress(&info);
        return false;
    }
    bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // Adobe writes CMYK inverted, which is nearly every CMYK JPEG in practice.
    bool inverted = cmyk && info.saw_Adobe_marker;
    jpeg_start_decompress(&info);

    image->width = static_cast<int>(info.output_width);
    image->height = static_cast<int>(info.output_height);
    std::size_t stride = static_cast<std::size_t>(image->width) * 4;
    image->pixels.resize(stride * static_cast<std::size_t>(image->height));
    row->resize(stride);
    while (info.output_scanline < info.output_height) {
        std::uint8_t* target = image->pixels.data() + stride * info.output_scanline;
        JSAMPROW rows[1] = {cmyk ? row->data() : target};
        jpeg_read_scanlines(&info, rows, 1);
        if (cmyk) CmykToRgba(row->data(), target, image->width, inverted);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

ImageResult Image::DecodeJpeg(std::span<const std::uint8_t> bytes, std::uint64_t maxPixels) {
    if (bytes.empty()) return {std::nullopt, "JPEG: no data"};
    Image image;
    std::vector<std::uint8_t> row;
    JpegErrors errors;
    if (!DecodeInto(bytes, maxPixels, &image, &row, &errors)) return {std::nullopt, std::string("JPEG: ") + errors.message};
    return {std::move(image), {}};
}

}  // namespace engine
