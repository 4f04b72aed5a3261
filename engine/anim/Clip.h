#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A key of a transform channel: position and scale use (x, y), rotation uses x as degrees
// about z. Linear between keys, held outside them.
struct ClipKey {
    float time = 0;
    float x = 0, y = 0;
};

// The channels of one object reached from the animated object by path ("" is itself,
// "Door" or "Chute/Door" a descendant by names). Channels without keys leave theirs alone;
// z of position, scale and the x and y rotation are never touched.
struct ClipTarget {
    std::string path;
    std::vector<ClipKey> position, rotation, scale;
};

// A transform animation: keys of local position, rotation and scale over time. As JSON
// (assets/clips/):
//   {"name": "release", "length": 1, "loop": false,
//    "targets": [{"path": "Chute/Flap", "position": [{"time": 0, "x": 0, "y": 0}],
//                 "rotation": [{"time": 0.3, "angle": -60}], "scale": [{"time": 0, "x": 1, "y": 1}]}]}
// A missing length is the last key's time.
struct Clip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<ClipTarget> targets;

    static ClipKey Sample(const std::vector<ClipKey>& keys, float time);

    // none, with error set, when the text is not a valid clip; name is used when the text names none.
    static std::shared_ptr<Clip> Parse(std::string_view json, std::string_view name, std::string* error = nullptr);
    // Reads "clips/<name>.json" (relative to the assets folder) or a path of its own; none,
    // logged, when missing or bad. Not cached: Assets::Load<Clip>(path) caches.
    static std::shared_ptr<Clip> Load(std::string_view path);
};

}  // namespace engine
