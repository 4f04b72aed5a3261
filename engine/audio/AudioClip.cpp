/*
 * Turns resource paths into shared clips. A load tries the cache of weak pointers, then searches
 * for a file and reads its format, and falls back to a generated tone when either step fails.
 * Clips keep the file path and format figures here, not the sample data. The cache and the record
 * of reported paths last until the reset at the end.
 */
#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/audio/detail/AudioSystem.h"
#include "engine/audio/detail/ClipAccess.h"
#include "engine/audio/detail/ClipFile.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/SafePath.h"
#include "engine/io/TextAssets.h"

namespace engine {

// Defined only in this source file, so the constructor can be public for make_shared while other
// code still cannot call it.
struct AudioClip::Private {};

AudioClip::AudioClip(const Private&) {}

namespace {

constexpr int kToneFrequency = 22050;

// Stand-ins differ in pitch by name, so that missing sounds can be told apart by ear.
float StandInHz(std::string_view path) {
    uint32_t h = 2166136261u;  // FNV-1a
    // Unsigned arithmetic wraps, so a long path cannot overflow.
    for (unsigned char c : path) h = (h ^ c) * 16777619u;
    // The remainder is 0 to 549, so tones lie between 330 and 879 Hz; a hash of 1234 leaves 134
    // and gives 464 Hz.
    return 330.0f + static_cast<float>(h % 550u);
}

struct ClipCache {
    // Weak, so a long piece of music is freed once nothing plays or holds it.
    std::unordered_map<std::string, std::weak_ptr<AudioClip>> loaded;
    std::unordered_set<std::string> reported;
};

ClipCache& Cache() {
    static ClipCache* cache = new ClipCache;  // never destroyed: clips may outlive static teardown
    return *cache;
}

std::string NameOf(std::string_view path) {
    std::filesystem::path p{std::string(path)};
    // Only the last extension goes: "sounds/click" and "sounds/click.wav" both give "click", but
    // "step.left" gives "step".
    return p.stem().string();
}

bool HasAudioExtension(std::string_view path) {
    auto ext = std::filesystem::path{std::string(path)}.extension().string();
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".wav" || ext == ".ogg";
}

// A path with an audio extension is tried only under the audio root. One without tries .wav before
// .ogg there, and only then the bundle files in the same order.
std::optional<std::filesystem::path> FindFile(std::string_view path) {
    auto root = TextAssets::Root() / "audio";
    if (HasAudioExtension(path)) {
        auto file = SafePath::Join(root, path);
        if (file && Files::Exists(*file)) return file;
        return std::nullopt;
    }
    for (const char* ext : {".wav", ".ogg"}) {
        auto file = SafePath::Join(root, std::string(path) + ext);
        if (file && Files::Exists(*file)) return file;
    }
    // Sounds that came with a downloaded bundle.
    for (const char* ext : {".wav", ".ogg"}) {
        std::string relative = "audio/";
        relative.append(path).append(ext);
        std::string full = Assets::FullPath(relative);
        if (!full.empty() && Files::Exists(full)) return std::filesystem::path(full);
    }
    return std::nullopt;
}

}  // namespace

bool AudioClip::Exists(std::string_view resourcePath) { return FindFile(resourcePath).has_value(); }

std::shared_ptr<AudioClip> AudioClip::Tone(std::string_view name, float seconds, float hz) {
    auto clip = std::make_shared<AudioClip>(Private{});
    clip->name_ = std::string(name);
    clip->path_ = std::string(name);
    clip->toneHz_ = hz;
    clip->frequency_ = kToneFrequency;
    clip->channels_ = 1;
    clip->length_ = std::max(seconds, 0.0f);
    // Rounded to the nearest frame: 0.25 s at 22050 Hz is 5512.5, stored as 5513.
    clip->frames_ = std::llround(static_cast<double>(clip->length_) * kToneFrequency);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view resourcePath) {
    detail::AudioSystem::Install();  // so that an engine reset forgets what was loaded
    std::string key(resourcePath);
    auto& cache = Cache();
    if (auto it = cache.loaded.find(key); it != cache.loaded.end()) {
        // An expired entry falls through to a fresh load, which overwrites it below.
        if (auto clip = it->second.lock()) return clip;
    }

    std::string problem;
    std::shared_ptr<AudioClip> clip;
    if (auto file = FindFile(resourcePath)) {
        auto bytes = Files::ReadBytes(*file);
        auto format = bytes ? detail::ReadClipFormat(*bytes) : std::nullopt;
        if (format) {
            clip = std::make_shared<AudioClip>(Private{});
            clip->file_ = *file;
            clip->frequency_ = format->frequency;
            clip->channels_ = format->channels;
            clip->frames_ = format->frames;
            // Divided in double and narrowed afterwards, so a large frame count keeps its
            // precision; 441000 frames at 44100 Hz give 10 s.
            clip->length_ = static_cast<float>(static_cast<double>(format->frames) / format->frequency);
        } else {
            problem = "cannot be read as WAV or OGG";
        }
    } else {
        problem = "not found";
    }

    if (!clip) {
        clip = Tone(NameOf(resourcePath), kStandInLength, StandInHz(resourcePath));
        clip->standIn_ = true;
        if (cache.reported.insert(key).second) {
            Log::Warning("Audio clip '" + key + "' " + problem + "; playing a " +
                         std::to_string(static_cast<int>(kStandInLength * 1000)) + " ms stand-in tone");
        }
    }
    clip->name_ = NameOf(resourcePath);
    clip->path_ = key;
    cache.loaded[key] = clip;
    return clip;
}

// Clips in use stay alive with their holders, but the next load of their path builds a separate
// object, and missing files are reported again.
void detail::ClipAccess::ResetCache() {
    Cache().loaded.clear();
    Cache().reported.clear();
}

}  // namespace engine
