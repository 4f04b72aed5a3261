#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace engine::detail {

// What the length of a clip is computed from, read from the file's headers alone so that the
// silent backend knows it without decoding (and without an audio device).
struct ClipFormat {
    int frequency = 0;   // frames a second
    int channels = 0;
    int64_t frames = 0;  // sample frames of the whole clip
};

// RIFF/WAVE: PCM, float or extensible by data size; other codings by their 'fact' chunk.
std::optional<ClipFormat> ReadWavFormat(std::span<const uint8_t> bytes);
// Ogg Vorbis or Ogg Opus: the rate from the first header, the length from the last page.
std::optional<ClipFormat> ReadOggFormat(std::span<const uint8_t> bytes);
// By the file's magic; none when neither format is recognised.
std::optional<ClipFormat> ReadClipFormat(std::span<const uint8_t> bytes);

// A mono 16-bit WAVE file in memory; what generated clips hand to a decoder.
std::vector<uint8_t> MakeWav(std::span<const int16_t> samples, int frequency);
// A soft sine tone with short fades at both ends so that it does not click.
std::vector<int16_t> ToneSamples(int64_t frames, int frequency, float hz);

}  // namespace engine::detail
