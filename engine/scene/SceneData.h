#pragma once
#include <string>
#include <vector>

#include "engine/scene/DataAsset.h"

namespace engine {

// Scenes as data: assets/scenes/<Name>.json, and the build list assets/scenes/build.json (an
// array of scene names; a scene's build index is its place there).
//
// A scene file holds {"objects": [object, ...]}; an object is
//   {"id": 1, "name": "Room", "active": true, "tag": "Untagged", "layer": 0,
//    "position": [x, y, z], "rotation": z or [x, y, z], "scale": [x, y, z],
//    "components": [{"type": "Sandbox.Gameplay.Level", "id": 2, "enabled": true,
//                    "fields": {"_speed": 2.5, "_cells": [5, 7], "_item": null}}],
//    "children": [object, ...]}
// or a placed template {"template": "Item/ball", "id": 9, "position": [...],
//    "overrides": {"Sandbox.Items.Item": {"_id": "ball2"}}, "children": [...]}.
// Ids are integers local to the file; references name them (a component reference may name
// an object, meaning its first component of the right type). Keys starting with "//" are
// comments. Everything but "name" is optional. Objects nest at most 128 levels deep, placed
// templates counted in; a deeper file fails to load with an error naming it.
class SceneData {
public:
    // Makes SceneManager load scenes from assets (and from AddScene), and reads the build
    // list. The game and the test harness call it at start-up; calling it again is harmless.
    static void Install();

    // A scene given as JSON text instead of a file, loaded by name like the others.
    static void AddScene(const std::string& name, std::string json);
    static bool Exists(const std::string& name);

    // Strict loading treats unknown fields and members as errors instead of warnings.
    // Engine::Reset turns it off.
    static void SetStrict(bool strict);
    static bool Strict();

    // Every problem of a scene (strict); empty when sound.
    static std::vector<std::string> CheckScene(const std::string& name);
    // Every problem of every scene, template and data asset file under the assets folder.
    static std::vector<std::string> CheckAll();

    // A data asset's fields in its file format.
    static std::string WriteAsset(const DataAsset& asset);
};

}  // namespace engine
