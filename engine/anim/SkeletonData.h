#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The authored description of a skeleton: bones, slots, skins and named animations. Shared,
// immutable once built; many skeleton components play one data. As JSON (assets/skeletons/):
//   {"name": "character", "texture": "characters/standart", "defaultMix": 0.1,
//    "bones": [{"name": "root"}, {"name": "body", "parent": "root", "x": 0, "y": 0.6,
//               "rotation": 0, "scaleX": 1, "scaleY": 1}],
//    "slots": [{"name": "body", "bone": "body", "attachment": "body", "color": "ffffffff"}],
//    "skins": {"default": {"body": {"body": {"x": 0, "y": 0.2, "width": 0.8, "height": 1.2}}}},
//    "animations": {"idle-1": {"duration": 2,
//                              "events": [{"time": 0.5, "name": "sound", "string": "step.wav"}],
//                              "bones": {"body": {"rotate": [{"time": 0, "angle": 0}],
//                                                 "translate": [{"time": 1, "x": 0, "y": 0.05}],
//                                                 "scale": [{"time": 0, "x": 1, "y": 1}]}}}},
//    "mixes": [{"from": "drag", "to": "fall", "duration": 0}]}
// Everything but a bone's name is optional; a missing duration is the last key or event time.

struct BoneData {
    std::string name;
    int parent = -1;  // index of the parent bone; parents always come before their children
    float x = 0, y = 0;
    float rotation = 0;  // degrees
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    Color color;
};

// A rectangle fixed to a slot's bone; enough to draw a stand-in until real art exists.
struct Attachment {
    std::string name;
    float x = 0, y = 0;  // centre, in the bone's space
    float rotation = 0;  // degrees
    float width = 0, height = 0;
};

struct Skin {
    struct Entry {
        int slot = 0;
        Attachment attachment;
    };
    std::string name;
    std::vector<Entry> entries;

    const Attachment* Find(int slot, std::string_view attachment) const;
};

struct AnimationEvent {
    float time = 0;
    std::string name;
    std::string text;  // the event's string value
};

// Keys of one bone channel, linear between keys and held outside them. Rotation keys use x
// (degrees, added to the setup rotation); translation keys add (x, y) to the setup position;
// scale keys multiply the setup scale by (x, y).
struct BoneKey {
    float time = 0;
    float x = 0, y = 0;
};

enum class BoneChannel { Rotate, Translate, Scale };

struct BoneTimeline {
    int bone = 0;
    BoneChannel channel = BoneChannel::Rotate;
    std::vector<BoneKey> keys;  // by time

    BoneKey Sample(float time) const;
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<AnimationEvent> events;  // by time
    std::vector<BoneTimeline> timelines;
};

struct MixData {
    std::string from, to;
    float duration = 0;
};

struct SkeletonData {
    std::string name;
    std::string texture;  // what the renderer draws with, unless a skeleton overrides it
    float defaultMix = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;  // "default" holds what no other skin replaces
    std::vector<Animation> animations;
    std::vector<MixData> mixes;

    int FindBone(std::string_view bone) const;  // -1 when none
    int FindSlot(std::string_view slot) const;  // -1 when none
    const Skin* FindSkin(std::string_view skin) const;
    const Skin* DefaultSkin() const { return FindSkin("default"); }
    const Animation* FindAnimation(std::string_view animation) const;
    // The authored mix from one animation to another, else the default mix.
    float Mix(std::string_view from, std::string_view to) const;

    // Reads the JSON text of a skeleton; none, with error set, when the text is not a valid
    // skeleton. name is used when the text names none.
    static std::shared_ptr<SkeletonData> Parse(std::string_view json, std::string_view name,
                                               std::string* error = nullptr);
    // Reads "skeletons/<name>.json" (relative to the assets folder) or a path of its own;
    // none, logged, when the file is missing or bad. Not cached: Assets::Load<SkeletonData>(path)
    // caches, and is what components use.
    static std::shared_ptr<SkeletonData> Load(std::string_view path);
};

}  // namespace engine
