/*
 * Reads channel count, sample rate and length in frames from WAV and Ogg bytes without decoding
 * the sound, and builds WAV bytes and tone samples for sounds made in code. ReadClipFormat picks
 * the reader by the first four bytes, and an empty result means the format or length could not be
 * found. Numbers are little-endian in both containers. U16, U32 and U64 do not check bounds, so a
 * caller must know the bytes are there; Is checks for itself.
 */
#include "engine/audio/detail/ClipFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace engine::detail {
namespace {

uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
           (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint64_t U64(std::span<const uint8_t> b, size_t at) {
    return static_cast<uint64_t>(U32(b, at)) | (static_cast<uint64_t>(U32(b, at + 4)) << 32);
}
bool Is(std::span<const uint8_t> b, size_t at, std::string_view tag) {
    return at + tag.size() <= b.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

constexpr size_t kOggHeader = 27;

}  // namespace

std::optional<ClipFormat> ReadWavFormat(std::span<const uint8_t> b) {
    if (b.size() < 12 || !Is(b, 0, "RIFF") || !Is(b, 8, "WAVE")) return std::nullopt;
    uint16_t coding = 0, blockAlign = 0;
    ClipFormat format;
    std::optional<uint64_t> dataSize, factFrames;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        uint32_t size = U32(b, at + 4);
        size_t body = at + 8;
        // Cannot wrap below zero, because the loop condition keeps body within the buffer.
        size_t available = b.size() - body;
        if (Is(b, at, "fmt ") && size >= 16 && available >= 16) {
            coding = U16(b, body);
            format.channels = U16(b, body + 2);
            format.frequency = static_cast<int>(U32(b, body + 4));
            blockAlign = U16(b, body + 12);
        } else if (Is(b, at, "fact") && size >= 4 && available >= 4) {
            factFrames = U32(b, body);
        } else if (Is(b, at, "data")) {
            // A streamed or cut file may claim more data than it holds.
            dataSize = std::min<uint64_t>(size, available);
        }
        // Chunks are padded to an even size: one of 5 bytes moves on by 8 + 5 + 1 = 14.
        at = body + size + (size & 1u);
    }
    // An empty data chunk still counts as present and gives a clip of 0 frames; a missing one
    // fails.
    if (!dataSize || format.channels <= 0 || format.frequency <= 0) return std::nullopt;
    bool linear = coding == 1 || coding == 3 || coding == 0xFFFE;
    // In these codings each frame takes blockAlign bytes, so 400 bytes at 4 per frame make 100
    // frames. Other codings have no such fixed ratio and need the count from the fact chunk.
    if (linear && blockAlign > 0) {
        format.frames = static_cast<int64_t>(*dataSize / blockAlign);
    } else if (factFrames) {
        format.frames = static_cast<int64_t>(*factFrames);
    } else {
        return std::nullopt;
    }
    return format;
}

std::optional<ClipFormat> ReadOggFormat(std::span<const uint8_t> b) {
    if (b.size() < kOggHeader || !Is(b, 0, "OggS")) return std::nullopt;
    // The page header ends with a count of segment sizes, and that table comes before the first
    // packet: with 1 segment the packet starts at byte 28.
    size_t segments = b[26];
    size_t packet = kOggHeader + segments;
    if (packet > b.size()) return std::nullopt;
    uint32_t serial = U32(b, 14);

    ClipFormat format;
    int64_t preSkip = 0;
    if (Is(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
        format.channels = b[packet + 11];
        format.frequency = static_cast<int>(U32(b, packet + 12));
    } else if (Is(b, packet, "OpusHead") && packet + 12 <= b.size()) {
        format.channels = b[packet + 9];
        // Frames the decoder drops at the start; they are counted in the granule position and so
        // are taken off below.
        preSkip = U16(b, packet + 10);
        format.frequency = 48000;  // Opus granules always count 48 kHz frames
    } else {
        return std::nullopt;
    }
    if (format.channels <= 0 || format.frequency <= 0) return std::nullopt;

    // The last page of the clip's stream carries the total frame count as its granule position.
    for (size_t at = b.size() - kOggHeader + 1; at-- > 0;) {
        // Scans backwards from the last place a whole 27-byte header fits, so the reads below stay
        // in bounds and the first match is the last page.
        if (b[at] != 'O' || !Is(b, at, "OggS") || b[at + 4] != 0) continue;
        // Pages of other streams in the same file count their own positions.
        if (U32(b, at + 14) != serial) continue;
        uint64_t granule = U64(b, at + 6);
        if (granule == ~uint64_t{0}) continue;  // a page that ends no packet
        // An Opus granule of 96312 with a pre-skip of 312 gives 96000 frames, 2 s at 48 kHz. A
        // pre-skip larger than the granule gives 0.
        format.frames = std::max<int64_t>(0, static_cast<int64_t>(granule) - preSkip);
        return format;
    }
    return std::nullopt;
}

std::optional<ClipFormat> ReadClipFormat(std::span<const uint8_t> bytes) {
    if (Is(bytes, 0, "RIFF")) return ReadWavFormat(bytes);
    if (Is(bytes, 0, "OggS")) return ReadOggFormat(bytes);
    return std::nullopt;
}

std::vector<uint8_t> MakeWav(std::span<const int16_t> samples, int frequency) {
    std::vector<uint8_t> out;
    uint32_t data = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + data);
    PutTag(out, "RIFF");
    // The 44 header bytes less the 8 of the tag and this size field: 4 samples make 8 data bytes
    // and a value of 44.
    Put32(out, 36 + data);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame and bits per sample; all three follow from one 16-bit
    // channel and must change together.
    Put32(out, static_cast<uint32_t>(frequency) * 2);
    Put16(out, 2);
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, data);
    for (int16_t s : samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

std::vector<int16_t> ToneSamples(int64_t frames, int frequency, float hz) {
    // A negative frame count gives an empty result.
    std::vector<int16_t> out(static_cast<size_t>(std::max<int64_t>(frames, 0)));
    const double fade = frequency * 0.01;  // 10 ms
    // A quarter of full scale, so the peak is about 8192.
    const double amplitude = 0.25 * 32767.0;
    for (size_t i = 0; i < out.size(); ++i) {
        // Distance to the nearer end, so the tone rises from 0 and falls back to 0 without a
        // click: 5 samples have edges 0, 1, 2, 1, 0. At 44100 Hz the fade spans 441 samples, and a
        // tone shorter than two fades never reaches full level.
        double edge = std::min<double>(static_cast<double>(i), static_cast<double>(out.size() - 1 - i));
        double envelope = std::min(1.0, edge / fade);
        double v = std::sin(2.0 * 3.14159265358979323846 * hz * static_cast<double>(i) / frequency);
        out[i] = static_cast<int16_t>(std::lround(v * envelope * amplitude));
    }
    return out;
}

}  // namespace engine::detail
