/*
 * Times turning JSON into live objects, once as a scene file of 2,000 objects and once as an
 * in-memory template of 50. Tree writes the JSON for both, and its components are filled through
 * the fields registered for Prop. Loading the scene needs a TempRoot, which points the asset
 * folder at a temporary directory for as long as it lives. Clearing away what was built happens
 * with the timer paused, so the figures cover building alone.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Templates.h"

namespace scenebench {

// A prop of typical size: a few numbers, a string, a list and references.
class Prop : public engine::Component {
    ENGINE_REFLECT(Prop);

public:
    int _id = 0;
    float _weight = 1;
    std::string _label;
    engine::Vector3 _offset;
    engine::Color _tint;
    std::vector<int> _tags;
    engine::Ref<Prop> _partner;
    engine::Object _anchor;
};

// These strings are the link to Tree: the type name has to equal the "type" written there, and
// each field name a key of its "fields". Rename them on both sides together.
ENGINE_REGISTER(Prop, "Bench.Prop") {
    t.Field("_id", &Prop::_id);
    t.Field("_weight", &Prop::_weight);
    t.Field("_label", &Prop::_label);
    t.Field("_offset", &Prop::_offset);
    t.Field("_tint", &Prop::_tint);
    t.Field("_tags", &Prop::_tags);
    t.Field("_partner", &Prop::_partner);
    t.Field("_anchor", &Prop::_anchor);
}

}  // namespace scenebench

namespace {

using nlohmann::json;

// count objects in groups of ten under one root; object i has id 2i + 1, its prop 2i + 2,
// and each prop points at its group's first prop and object.
json Tree(int count) {
    auto objects = json::array();
    json group;
    for (int i = 0; i < count; ++i) {
        // Rounds i down to its group's first index. For i = 37 that is 30, so the partner is id 62
        // and the anchor id 61.
        int first = i - i % 10;
        json fields = {{"_id", i}, {"_weight", 0.5 * i}, {"_label", "prop " + std::to_string(i)},
                       {"_offset", {i, -i, 0}}, {"_tint", {1, 0.5, 0.25, 1}}, {"_tags", {1, 2, 3}},
                       {"_partner", 2 * first + 2}, {"_anchor", 2 * first + 1}};
        json node = {{"name", "Prop" + std::to_string(i)}, {"id", 2 * i + 1}, {"position", {i * 0.1, 0, -1}},
                     {"components", json::array({{{"type", "Bench.Prop"}, {"id", 2 * i + 2}, {"fields", fields}}})}};
        if (i % 10 == 0) {
            // The first of each ten becomes the parent, and the nine after it are added as its
            // children.
            group = node;
            group["children"] = json::array();
        } else {
            group["children"].push_back(node);
        }
        // The test for the last index saves a short final group: a count of 25 gives groups of 10,
        // 10 and 5.
        if (i % 10 == 9 || i == count - 1) objects.push_back(group);
    }
    return objects;
}

// Swaps the global asset root in the constructor and puts the old one back in the destructor,
// before the directory is deleted. Scenes have to be loaded while it is alive.
class TempRoot {
public:
    TempRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "scene-bench-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs the string's own
        // writable buffer.
        if (char* made = ::mkdtemp(pattern.data())) path_ = made;
        previous_ = engine::Assets::Root();
        engine::Assets::SetRoot(path_.string());
    }
    ~TempRoot() {
        engine::Assets::SetRoot(previous_);
        // With an error code, a file that cannot be removed does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    void Write(const std::string& relative, const std::string& text) const {
        auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the text is on file
        // before anything loads it.
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path path_;
    std::string previous_;
};

// Reading the file, checking it and building 2,000 objects, as a room load does.
void BM_LoadSceneOf2000Objects(benchmark::State& state) {
    engine::Engine::Reset();
    TempRoot root;
    root.Write("scenes/Big.json", json{{"objects", Tree(2000)}}.dump());
    engine::SceneData::Install();
    for (auto _ : state) {
        if (!engine::SceneManager::LoadSceneNow("Big")) state.SkipWithError("the scene did not load");
        state.PauseTiming();
        // The next single load unloads this one; count that work outside the timing.
        engine::World::DestroySceneNow(engine::SceneManager::ActiveScene().Handle());
        state.ResumeTiming();
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

void BM_InstantiateTemplateOf50Objects(benchmark::State& state) {
    engine::Engine::Reset();
    auto objects = Tree(50);
    json root = objects[0];
    // A template has one root, so the first group takes that part and the other four hang below
    // it: 13 direct children, 50 objects in all.
    for (size_t i = 1; i < objects.size(); ++i) root["children"].push_back(objects[i]);
    engine::Templates::Add("Crate", json{{"root", root}}.dump());
    engine::Object::Destroy(engine::Templates::Instantiate("Crate"));  // read and checked once
    // Clears the warm-up copy away before the timing starts.
    engine::World::FlushDestroys();
    int made = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::Templates::Instantiate("Crate"));
        // A hundred copies are 5,000 objects. Clearing them at that point keeps the world from
        // growing with the number of passes, which would slow the later ones.
        if (++made % 100 == 0) {
            state.PauseTiming();
            engine::World::DestroySceneNow(engine::SceneManager::ActiveScene().Handle());
            state.ResumeTiming();
        }
    }
    engine::Engine::Reset();
}
BENCHMARK(BM_InstantiateTemplateOf50Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
