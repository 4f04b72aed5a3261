/*
 * Turns clip JSON into keyed transform channels and reads a channel's value at a given time.
 * Loading finds the file and hands its text to the parser, which walks the targets and collects
 * the position, rotation and scale keys of each. One running maximum of key times passes through
 * those reads and becomes the clip's length unless the text gives one. Parsing rejects keys out of
 * time order, and sampling relies on that order for its binary search.
 */
#include "engine/anim/Clip.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

using anim_detail::At;
using anim_detail::JsonReader;

// Times outside the keys return the first or last key whole, so the search below has a neighbour
// on both sides. With keys at 0 (x = 0) and 2 (x = 10), time 0.5 gives f = 0.25 and x = 2.5.
ClipKey Clip::Sample(const std::vector<ClipKey>& keys, float time) {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // Finds the first key strictly later than time. Where two inner keys share a time, sampling
    // exactly there starts from the second, which makes an instant jump possible.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const ClipKey& k) { return t < k.time; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

namespace {

// Appends one channel's keys to out and raises last to the latest key time seen. fill stands in
// for a coordinate the key leaves out: 0 for position, 1 for scale, so a partial scale key does
// not collapse the object.
void ReadKeys(JsonReader& r, const Json::Value& target, const char* channel, bool angle, float fill,
              const std::string& where, std::vector<ClipKey>& out, float& last) {
    const Json::Value* keys = r.Array(target, channel, where);
    if (!keys) return;
    std::string cWhere = At(where, channel);
    for (size_t i = 0; i < keys->size() && !r.Failed(); ++i) {
        const Json::Value& k = (*keys)[i];
        std::string kWhere = At(cWhere, i);
        if (!k.is_object()) return r.Fail(kWhere, "expected object");
        ClipKey key{0, fill, fill};
        r.Number(k, "time", key.time, kWhere);
        if (angle) {
            r.Number(k, "angle", key.x, kWhere);
        } else {
            r.Number(k, "x", key.x, kWhere);
            r.Number(k, "y", key.y, kWhere);
        }
        if (r.Failed()) return;
        if (key.time < 0) return r.Fail(kWhere, "negative time");
        // Equal times pass; only a step backwards is refused, since Sample searches by time.
        if (!out.empty() && key.time < out.back().time) return r.Fail(kWhere, "keys out of time order");
        last = std::max(last, key.time);
        out.push_back(key);
    }
}

}  // namespace

std::shared_ptr<Clip> Clip::Parse(std::string_view json, std::string_view name, std::string* error) {
    auto parsed = Json::Parse(json);
    if (!parsed) {
        if (error) *error = parsed.error;
        return nullptr;
    }
    const Json::Value& root = *parsed.value;
    JsonReader r;
    auto clip = std::make_shared<Clip>();
    clip->name = std::string(name);
    // Shared by every channel of every target, so it ends as the latest key time of the whole
    // clip.
    float last = 0;
    if (!root.is_object()) {
        r.Fail("clip", "expected object");
    } else {
        r.Text(root, "name", clip->name, "");
        r.Flag(root, "loop", clip->loop, "");
        if (const Json::Value* targets = r.Array(root, "targets", "")) {
            for (size_t i = 0; i < targets->size() && !r.Failed(); ++i) {
                const Json::Value& t = (*targets)[i];
                std::string where = At("targets", i);
                if (!t.is_object()) {
                    r.Fail(where, "expected object");
                    break;
                }
                ClipTarget target;
                r.Text(t, "path", target.path, where);
                ReadKeys(r, t, "position", false, 0, where, target.position, last);
                ReadKeys(r, t, "rotation", true, 0, where, target.rotation, last);
                ReadKeys(r, t, "scale", false, 1, where, target.scale, last);
                clip->targets.push_back(std::move(target));
            }
        }
        // Set before the read so that an absent length keeps the last key's time.
        clip->length = last;
        r.Number(root, "length", clip->length, "");
        if (!r.Failed() && clip->length < 0) r.Fail("length", "negative");
        // The small tolerance lets a key sit on the end despite float rounding. A last key at 1
        // with length 0.5 is refused.
        if (!r.Failed() && last > clip->length + 1e-6f) r.Fail("length", "a key lies after the length");
    }
    if (r.Failed()) {
        if (error) *error = r.Error();
        return nullptr;
    }
    return clip;
}

std::shared_ptr<Clip> Clip::Load(std::string_view path) {
    std::string file = anim_detail::AssetFile(path, "clips");
    auto text = Files::Exists(file) ? Files::ReadText(file) : std::nullopt;
    if (!text) {
        Log::Error("Clip not found: " + std::string(path));
        return nullptr;
    }
    std::string error;
    // The file's stem is the fallback name: "clips/release.json" becomes "release" unless the text
    // names the clip.
    auto clip = Parse(*text, std::filesystem::path(file).stem().string(), &error);
    if (!clip) Log::Error("Clip " + std::string(path) + ": " + error);
    return clip;
}

}  // namespace engine
