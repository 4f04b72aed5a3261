/*
 * Builds SkeletonData from JSON text and answers the lookups made on it. Load finds and reads the
 * file; Parse runs the section readers in the order their references need: bones, slots, skins,
 * animations, mixes. The readers turn names into indices, or check them, through the Find methods
 * against what has been read so far. One JsonReader passes through them all and carries any
 * failure: the loops stop on it, and Parse then returns null rather than partly filled data.
 * BoneTimeline::Sample relies on the key order that ReadKeys enforces.
 */
#include "engine/anim/SkeletonData.h"

#include <algorithm>
#include <filesystem>

#include "engine/anim/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/io/Files.h"

namespace engine {

using anim_detail::At;
using anim_detail::JsonReader;

// The result points into entries, so it holds only while this skin lives and its entries are not
// changed.
const Attachment* Skin::Find(int slot, std::string_view attachment) const {
    for (const auto& e : entries)
        if (e.slot == slot && e.attachment.name == attachment) return &e.attachment;
    return nullptr;
}

BoneKey BoneTimeline::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    // The early returns leave time strictly between the first and last key, so the search finds a
    // key that has one before it. Where keys share a time the last of them becomes a, which makes
    // a step: with x 10 and then 20 at time 1, sampling at 1 gives 20, while just before it the
    // value nears 10.
    auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const BoneKey& k) { return t < k.time; });
    const BoneKey& b = *it;
    const BoneKey& a = *(it - 1);
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    // Plain linear blend, with no wrapping of angles: halfway from 350 to 10 degrees is 180, not
    // 0.
    return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// Also used while the bones are being read, when it sees only those already added; ReadBones
// builds its parent check on that.
int SkeletonData::FindBone(std::string_view bone) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

int SkeletonData::FindSlot(std::string_view slot) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slot) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::FindSkin(std::string_view skin) const {
    for (const auto& s : skins)
        if (s.name == skin) return &s;
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view animation) const {
    for (const auto& a : animations)
        if (a.name == animation) return &a;
    return nullptr;
}

// The pair has a direction, and the first match wins if a pair is listed twice. An authored
// duration of 0 counts as a match, so it gives 0 and not defaultMix.
float SkeletonData::Mix(std::string_view from, std::string_view to) const {
    for (const auto& m : mixes)
        if (m.from == from && m.to == to) return m.duration;
    return defaultMix;
}

namespace {

using Value = Json::Value;

// Bones are added in file order, so a bone's index is its position in the array. Slots, timelines
// and poses refer to bones by that index.
void ReadBones(JsonReader& r, const Value& root, SkeletonData& data) {
    const Value* bones = r.Array(root, "bones", "");
    if (!bones) return;
    for (size_t i = 0; i < bones->size() && !r.Failed(); ++i) {
        const Value& b = (*bones)[i];
        std::string where = At("bones", i);
        if (!b.is_object()) return r.Fail(where, "expected object");
        BoneData bone;
        bone.name = r.RequiredText(b, "name", where);
        std::string parent;
        r.Text(b, "parent", parent, where);
        r.Number(b, "x", bone.x, where);
        r.Number(b, "y", bone.y, where);
        r.Number(b, "rotation", bone.rotation, where);
        r.Number(b, "scaleX", bone.scaleX, where);
        r.Number(b, "scaleY", bone.scaleY, where);
        if (r.Failed()) return;
        // Checked before the bone is added, so it cannot match itself. Names must be unique
        // because every later reference is looked up by name.
        if (data.FindBone(bone.name) >= 0) return r.Fail(where, "bone '" + bone.name + "' named twice");
        if (!parent.empty()) {
            // Only earlier bones can be found, so a parent's index is lower than its child's and
            // cycles cannot form. With "root" read first, "body" gets parent 0; listed the other
            // way round, "body" fails. A bone without a parent keeps -1.
            bone.parent = data.FindBone(parent);
            if (bone.parent < 0) return r.Fail(where, "parent '" + parent + "' is not a bone listed before it");
        }
        data.bones.push_back(std::move(bone));
    }
}

void ReadSlots(JsonReader& r, const Value& root, SkeletonData& data) {
    const Value* slots = r.Array(root, "slots", "");
    if (!slots) return;
    for (size_t i = 0; i < slots->size() && !r.Failed(); ++i) {
        const Value& s = (*slots)[i];
        std::string where = At("slots", i);
        if (!s.is_object()) return r.Fail(where, "expected object");
        SlotData slot;
        slot.name = r.RequiredText(s, "name", where);
        std::string bone = r.RequiredText(s, "bone", where);
        r.Text(s, "attachment", slot.attachment, where);
        r.Colour(s, "color", slot.color, where);
        // Stops before the lookups, so a field that could not be read is reported as such and not
        // as an unknown bone.
        if (r.Failed()) return;
        if (data.FindSlot(slot.name) >= 0) return r.Fail(where, "slot '" + slot.name + "' named twice");
        slot.bone = data.FindBone(bone);
        if (slot.bone < 0) return r.Fail(where, "no bone '" + bone + "'");
        data.slots.push_back(std::move(slot));
    }
}

// Flattens the nested objects, skin then slot then attachment, into one list of entries per skin.
// Needs the slots already read, since entries store slot indices.
void ReadSkins(JsonReader& r, const Value& root, SkeletonData& data) {
    const Value* skins = r.Object(root, "skins", "");
    if (!skins) return;
    for (auto skinIt = skins->begin(); skinIt != skins->end() && !r.Failed(); ++skinIt) {
        std::string where = At("skins", skinIt.key());
        if (!skinIt->is_object()) return r.Fail(where, "expected object of slots");
        Skin skin;
        skin.name = skinIt.key();
        for (auto slotIt = skinIt->begin(); slotIt != skinIt->end() && !r.Failed(); ++slotIt) {
            std::string slotWhere = At(where, slotIt.key());
            int slot = data.FindSlot(slotIt.key());
            if (slot < 0) return r.Fail(slotWhere, "no slot '" + slotIt.key() + "'");
            if (!slotIt->is_object()) return r.Fail(slotWhere, "expected object of attachments");
            for (auto aIt = slotIt->begin(); aIt != slotIt->end() && !r.Failed(); ++aIt) {
                std::string aWhere = At(slotWhere, aIt.key());
                if (!aIt->is_object()) return r.Fail(aWhere, "expected object");
                Skin::Entry entry;
                entry.slot = slot;
                entry.attachment.name = aIt.key();
                r.Number(*aIt, "x", entry.attachment.x, aWhere);
                r.Number(*aIt, "y", entry.attachment.y, aWhere);
                r.Number(*aIt, "rotation", entry.attachment.rotation, aWhere);
                r.Number(*aIt, "width", entry.attachment.width, aWhere);
                r.Number(*aIt, "height", entry.attachment.height, aWhere);
                // Zero is accepted, so an attachment may leave out its size.
                if (entry.attachment.width < 0 || entry.attachment.height < 0) return r.Fail(aWhere, "negative size");
                skin.entries.push_back(std::move(entry));
            }
        }
        // A read error inside the loops can bring a skin here incomplete; that does no harm, as
        // Parse drops the data once the reader has failed.
        data.skins.push_back(std::move(skin));
    }
}

// Keys of one channel; rotation keys carry "angle", the others "x" and "y".
void ReadKeys(JsonReader& r, const Value& keys, BoneChannel channel, const std::string& where, BoneTimeline& out) {
    if (!keys.is_array()) return r.Fail(where, "expected array of keys");
    // The value that changes nothing: scale keys multiply the setup, the others add to it. A scale
    // key giving only x 2 thus becomes (2, 1), and a translation key giving only x 2 becomes (2,
    // 0).
    float defaultValue = channel == BoneChannel::Scale ? 1.0f : 0.0f;
    for (size_t i = 0; i < keys.size() && !r.Failed(); ++i) {
        const Value& k = keys[i];
        std::string kWhere = At(where, i);
        if (!k.is_object()) return r.Fail(kWhere, "expected object");
        BoneKey key{0, defaultValue, defaultValue};
        r.Number(k, "time", key.time, kWhere);
        if (channel == BoneChannel::Rotate) {
            r.Number(k, "angle", key.x, kWhere);
        } else {
            r.Number(k, "x", key.x, kWhere);
            r.Number(k, "y", key.y, kWhere);
        }
        if (r.Failed()) return;
        if (key.time < 0) return r.Fail(kWhere, "negative time");
        // Sample searches by halving, which needs ordered keys. Equal times pass, and give a step.
        if (!out.keys.empty() && key.time < out.keys.back().time) return r.Fail(kWhere, "keys out of time order");
        out.keys.push_back(key);
    }
}

// Needs the bones already read. The animation is added only once its events, timelines and
// duration have been checked.
void ReadAnimation(JsonReader& r, const std::string& name, const Value& a, SkeletonData& data) {
    std::string where = At("animations", name);
    if (!a.is_object()) return r.Fail(where, "expected object");
    Animation anim;
    anim.name = name;
    // The latest time of any event or key, used below as the default duration and as its lower
    // limit.
    float lastTime = 0;
    if (const Value* events = r.Array(a, "events", where)) {
        for (size_t i = 0; i < events->size() && !r.Failed(); ++i) {
            const Value& e = (*events)[i];
            std::string eWhere = At(At(where, "events"), i);
            if (!e.is_object()) return r.Fail(eWhere, "expected object");
            AnimationEvent ev;
            r.Number(e, "time", ev.time, eWhere);
            ev.name = r.RequiredText(e, "name", eWhere);
            r.Text(e, "string", ev.text, eWhere);
            if (r.Failed()) return;
            if (ev.time < 0) return r.Fail(eWhere, "negative time");
            lastTime = std::max(lastTime, ev.time);
            anim.events.push_back(std::move(ev));
        }
    }
    // Events, unlike keys, may be written in any order. The stable sort keeps the written order at
    // equal times: a at 0.5, b at 0.2, c at 0.5 become b, a, c.
    std::stable_sort(anim.events.begin(), anim.events.end(),
                     [](const AnimationEvent& x, const AnimationEvent& y) { return x.time < y.time; });
    if (const Value* bones = r.Object(a, "bones", where)) {
        for (auto it = bones->begin(); it != bones->end() && !r.Failed(); ++it) {
            std::string bWhere = At(At(where, "bones"), it.key());
            int bone = data.FindBone(it.key());
            if (bone < 0) return r.Fail(bWhere, "no bone '" + it.key() + "'");
            if (!it->is_object()) return r.Fail(bWhere, "expected object of channels");
            static constexpr std::pair<const char*, BoneChannel> kChannels[] = {
                {"rotate", BoneChannel::Rotate}, {"translate", BoneChannel::Translate}, {"scale", BoneChannel::Scale}};
            for (auto ch = it->begin(); ch != it->end() && !r.Failed(); ++ch) {
                auto known = std::find_if(std::begin(kChannels), std::end(kChannels),
                                          [&](const auto& c) { return ch.key() == c.first; });
                if (known == std::end(kChannels))
                    return r.Fail(At(bWhere, ch.key()), "unknown channel (rotate, translate or scale)");
                BoneTimeline timeline;
                timeline.bone = bone;
                timeline.channel = known->second;
                ReadKeys(r, *ch, timeline.channel, At(bWhere, ch.key()), timeline);
                if (r.Failed()) return;
                // Keys are in time order, so the last is the latest; an empty list has no last key
                // to read.
                if (!timeline.keys.empty()) lastTime = std::max(lastTime, timeline.keys.back().time);
                anim.timelines.push_back(std::move(timeline));
            }
        }
    }
    // Set before the read so that a missing duration keeps it. With an event at 0.5 and a key at 1
    // the default is 1; an authored 2 is kept, and an authored 0.8 fails below.
    anim.duration = lastTime;
    r.Number(a, "duration", anim.duration, where);
    if (r.Failed()) return;
    if (anim.duration < 0) return r.Fail(At(where, "duration"), "negative");
    // The small margin lets a time that equals the duration but for float rounding pass.
    if (lastTime > anim.duration + 1e-6f) return r.Fail(where, "an event or key lies after the duration");
    data.animations.push_back(std::move(anim));
}

// Runs after the animations, because both names of a mix must be found among them.
void ReadMixes(JsonReader& r, const Value& root, SkeletonData& data) {
    const Value* mixes = r.Array(root, "mixes", "");
    if (!mixes) return;
    for (size_t i = 0; i < mixes->size() && !r.Failed(); ++i) {
        const Value& m = (*mixes)[i];
        std::string where = At("mixes", i);
        if (!m.is_object()) return r.Fail(where, "expected object");
        MixData mix;
        mix.from = r.RequiredText(m, "from", where);
        mix.to = r.RequiredText(m, "to", where);
        r.Number(m, "duration", mix.duration, where);
        if (r.Failed()) return;
        if (!data.FindAnimation(mix.from)) return r.Fail(where, "no animation '" + mix.from + "'");
        if (!data.FindAnimation(mix.to)) return r.Fail(where, "no animation '" + mix.to + "'");
        if (mix.duration < 0) return r.Fail(where, "negative duration");
        data.mixes.push_back(std::move(mix));
    }
}

}  // namespace

std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view json, std::string_view name,
                                                  std::string* error) {
    auto parsed = Json::Parse(json);
    if (!parsed) {
        if (error) *error = parsed.error;
        return nullptr;
    }
    const Value& root = *parsed.value;
    JsonReader r;
    auto data = std::make_shared<SkeletonData>();
    // The fallback goes in first; a "name" in the text replaces it.
    data->name = std::string(name);
    if (!root.is_object()) {
        r.Fail("skeleton", "expected object");
    } else {
        r.Text(root, "name", data->name, "");
        r.Text(root, "texture", data->texture, "");
        r.Number(root, "defaultMix", data->defaultMix, "");
        if (data->defaultMix < 0) r.Fail("defaultMix", "negative");
        ReadBones(r, root, *data);
        // Also the case when "bones" is absent, since ReadBones then returns without failing.
        if (!r.Failed() && data->bones.empty()) r.Fail("bones", "a skeleton needs at least one bone");
        if (!r.Failed()) ReadSlots(r, root, *data);
        if (!r.Failed()) ReadSkins(r, root, *data);
        if (const Value* anims = r.Object(root, "animations", "")) {
            for (auto it = anims->begin(); it != anims->end() && !r.Failed(); ++it)
                ReadAnimation(r, it.key(), *it, *data);
        }
        if (!r.Failed()) ReadMixes(r, root, *data);
    }
    // Every reader's failure ends here, so callers get either complete data or null.
    if (r.Failed()) {
        if (error) *error = r.Error();
        return nullptr;
    }
    return data;
}

std::shared_ptr<SkeletonData> SkeletonData::Load(std::string_view path) {
    std::string file = anim_detail::AssetFile(path, "skeletons");
    // A file that is absent and one that yields no text take the same path below.
    auto text = Files::Exists(file) ? Files::ReadText(file) : std::nullopt;
    if (!text) {
        Log::Error("Skeleton data not found: " + std::string(path));
        return nullptr;
    }
    // The fallback name is the file name without folder or extension: "skeletons/character.json"
    // gives "character".
    std::string name = std::filesystem::path(file).stem().string();
    std::string error;
    auto data = Parse(*text, name, &error);
    if (!data) Log::Error("Skeleton data " + std::string(path) + ": " + error);
    return data;
}

}  // namespace engine
