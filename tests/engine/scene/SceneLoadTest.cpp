/*
 * Loads small JSON scenes through SceneManager::LoadSceneNow and checks either the objects that
 * result or, for broken input, the logged error and an empty world. Scene and template text
 * reaches the loader in two ways: registered in memory with AddScene and Templates::Add, or
 * written as files under the temporary assets root. Tests that check an error message's file part
 * rely on the name following from the scene's, as in scenes/Broken.json for Broken. The reflected
 * types named in the JSON, such as Test.Probe, must already be registered under exactly those
 * names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Templates.h"
#include "tests/engine/scene/TestTypes.h"

using namespace engine;
using namespace scenetest;
using nlohmann::json;

namespace {

class SceneLoadTest : public ::testing::Test {
protected:
    // Reset comes first so that Install sets up scene data on a clean engine. Tests add their
    // scenes, templates and files only after this has run.
    void SetUp() override {
        Engine::Reset();
        SceneData::Install();
    }
    void TearDown() override { Engine::Reset(); }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the temporary
    // root is in place for Install and the folder outlives the final Reset.
    TempAssets assets;
};

TEST_F(SceneLoadTest, EveryObjectExistsBeforeAnyCreatedHook) {
    // The looker comes first, yet its created hook finds its sibling's probe, fields set.
    SceneData::AddScene("Room", R"({"objects": [{"name": "Room", "children": [
        {"name": "Looker", "components": [{"type": "Test.Looker", "fields": {"_lookFor": "Target"}}]},
        {"name": "Target", "components": [{"type": "Test.Probe", "fields": {"value": 5}}]}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Room"));
    auto looker = Object::FindFirst<Looker>();
    ASSERT_TRUE(looker);
    EXPECT_TRUE(looker->found);
    // Probe::value starts at 0 and foundValue at -1, so 5 can only come from the JSON, applied
    // before the hook ran.
    EXPECT_EQ(looker->foundValue, 5);
}

TEST_F(SceneLoadTest, TreeKeepsOrderFlagsAndPlacement) {
    // The child names are deliberately unsorted, so sorting by name would show up as "abc" instead
    // of "cba". "Probe" is the short form of Test.Probe and resolves because just one registered
    // type ends in that name.
    assets.Write("scenes/Yard.json", R"({"objects": [
        {"name": "First", "tag": "Floor", "layer": 3, "position": [1, 2, -2], "rotation": 90, "scale": [-1, 1],
         "children": [{"name": "c"}, {"name": "b", "active": false, "components": [{"type": "Probe", "enabled": false}]},
                      {"name": "a"}]},
        {"name": "Second"}]})");
    assets.Write("scenes/build.json", R"(["Intro", "Yard"])");
    // SetUp ran Install before build.json existed, so it is repeated here to pick up the build
    // list. Scene files alone don't need this: other tests write them after SetUp and load them
    // directly.
    SceneData::Install();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Yard"));
    Scene scene = SceneManager::ActiveScene();
    EXPECT_EQ(scene.Name(), "Yard");
    // The index is the zero-based place in build.json, where Yard follows Intro.
    EXPECT_EQ(scene.BuildIndex(), 1);
    auto roots = scene.RootObjects();
    // This has to be an ASSERT, since roots[0] is read next.
    ASSERT_EQ(roots.size(), 2u);
    Object first = roots[0];
    EXPECT_EQ(first.Name(), "First");
    EXPECT_EQ(first.Tag(), "Floor");
    EXPECT_EQ(first.Layer(), 3);
    EXPECT_EQ(first.transform().LocalPosition(), Vector3(1, 2, -2));
    EXPECT_NEAR(first.transform().LocalEulerAngles().z, 90, 1e-3);
    // The JSON gives two numbers, [-1, 1], and the missing z of a scale stays 1. A missing z of a
    // position becomes 0 instead, as the placed template test shows.
    EXPECT_EQ(first.transform().LocalScale(), Vector3(-1, 1, 1));
    std::vector<std::string> names;
    for (auto child : first.transform().Children()) names.push_back(child.Name());
    EXPECT_EQ(names, (std::vector<std::string>{"c", "b", "a"}));
    Object b = first.transform().Find("b").object();
    EXPECT_FALSE(b.ActiveSelf());
    auto probes = b.GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_FALSE(probes[0]->Enabled());
}

TEST_F(SceneLoadTest, RootOrderHoldsOnEveryLoad) {
    // A reload reuses the freed slots of the first load, in whatever order they were freed.
    SceneData::AddScene("Row", R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}]})");
    // The first pass loads into an empty world; the second and third replace a scene that is
    // already there, which is where slot reuse can disturb the order.
    for (int load = 0; load < 3; ++load) {
        ASSERT_TRUE(SceneManager::LoadSceneNow("Row"));
        std::string names, indexes;
        for (auto root : SceneManager::ActiveScene().RootObjects()) {
            names += root.Name();
            // Joining the indexes in iteration order gives "012" only if RootObjects and
            // SiblingIndex agree with each other as well as with the file.
            indexes += std::to_string(root.transform().SiblingIndex());
        }
        EXPECT_EQ(names, "abc");
        EXPECT_EQ(indexes, "012");
    }
}

TEST_F(SceneLoadTest, PlacedTemplateTakesOverridesAndIsReferencedByItsRoot) {
    assets.Write("templates/Item/ball.json", R"({"root": {"name": "Ball", "position": [5, 5],
        "components": [{"type": "Test.Probe", "fields": {"value": 1, "label": "ball"}}],
        "children": [{"name": "Shine"}]}})");
    // Holder precedes both placed templates, so its references to ids 10 and 11 point forward and
    // can only be resolved once those objects exist. The ids belong to the placed root objects,
    // yet the fields are Ref<Probe>, so each one resolves to the Probe on that root.
    SceneData::AddScene("Room", R"({"objects": [
        {"name": "Holder", "components": [{"type": "Test.Everything", "fields": {"_probes": [10, 11]}}]},
        {"template": "Item/ball", "id": 10, "position": [1, 0], "overrides": {"Test.Probe": {"value": 7}}},
        {"template": "Item/ball", "id": 11, "name": "Ball2", "children": [{"name": "Extra"}]}]})");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Room"));
    auto holder = Object::FindFirst<Everything>();
    ASSERT_TRUE(holder);
    ASSERT_EQ(holder->_probes.size(), 2u);
    Object one = holder->_probes[0]->object();
    Object two = holder->_probes[1]->object();
    EXPECT_EQ(one.Name(), "Ball");
    // The scene's [1, 0] replaces the template's [5, 5] outright; the two are not added together.
    EXPECT_EQ(one.transform().LocalPosition(), Vector3(1, 0, 0));
    EXPECT_EQ(holder->_probes[0]->value, 7);
    // An override touches only the fields it names: value goes from 1 to 7 while label keeps the
    // template's text.
    EXPECT_EQ(holder->_probes[0]->label, "ball");
    EXPECT_EQ(two.Name(), "Ball2");
    EXPECT_EQ(two.transform().LocalPosition(), Vector3(5, 5, 0));
    // The second copy still has the template's 1, so the override on the first did not leak into
    // the shared template.
    EXPECT_EQ(holder->_probes[1]->value, 1);
    EXPECT_EQ(two.transform().ChildCount(), 2);
    // Children given in the scene are appended after the template's own, so Shine is at index 0
    // and Extra at 1.
    EXPECT_EQ(two.transform().GetChild(1).Name(), "Extra");
}

// Either a whole scene file, or the fields of an Everything that sits beside a Probe (id 2)
// on /Root/Child (id 1).
struct BrokenCase {
    const char* what;
    // When this is null, fields must be set, because the test then builds the scene from it.
    const char* scene;
    const char* fields;
    std::vector<const char*> fragments;  // all in one logged error
};

// The fields text is spliced in as raw JSON and must be a complete object. The closing brackets
// end, in turn, the component, Child's component list, Child, Root's child list, Root, the object
// list and the file.
std::string WithFields(const char* fields) {
    return std::string(R"({"objects": [{"name": "Root", "children": [{"name": "Child", "id": 1, "components": [
        {"type": "Test.Probe", "id": 2}, {"type": "Test.Everything", "fields": )") + fields + "}]}]}]}";
}

TEST_F(SceneLoadTest, BrokenSceneNamesFilePathAndFieldAndCreatesNothing) {
    Templates::Add("Thing", R"({"root": {"name": "Thing"}})");
    // This file is valid and can be found, so the case that refers to "Other" fails on the asset's
    // type and not because the asset is missing.
    assets.Write("data/Other.json", R"({"type": "Test.OtherConfig", "fields": {"weight": 1}})");
    // In the cases built from fields, the value 2 is the id of the Probe beside Everything, so
    // those references resolve and then fail on kind, type or method. List positions in messages
    // count from zero: the bad "2" in [1, "2"] is _ints[1]. A placed template without a name
    // appears in the path under its template name, hence /Gone.
    const BrokenCase cases[] = {
        {"unknown type", R"({"objects": [{"name": "Root", "children": [{"name": "Child", "components": [{"type": "Nope"}]}]}]})",
         nullptr, {"scenes/Broken.json", "/Root/Child", "unknown type 'Nope'"}},
        {"ambiguous short name", R"({"objects": [{"name": "Root", "components": [{"type": "TV"}]}]})", nullptr,
         {"scenes/Broken.json", "/Root", "ambiguous", "Test.Kitchen.TV", "Test.Bedroom.TV"}},
        {"unknown field (strict)", nullptr, R"({"_nope": 1})",
         {"scenes/Broken.json", "/Root/Child", "Test.Everything._nope", "unknown field"}},
        {"wrong kind", nullptr, R"({"_int": "x"})", {"/Root/Child", "Test.Everything._int", "expected an integer, got string"}},
        {"enum by name", nullptr, R"({"_shade": "Blue"})", {"Test.Everything._shade", "expected an integer"}},
        {"wrong kind in a list", nullptr, R"({"_ints": [1, "2"]})", {"Test.Everything._ints[1]", "expected an integer"}},
        {"dangling reference", nullptr, R"({"_probe": 99})", {"Test.Everything._probe", "dangling reference", "99"}},
        {"reference of the wrong type", nullptr, R"({"_shape": 2})",
         {"Test.Everything._shape", "Test.Probe, which is not a scenetest::IShape"}},
        {"component where an object is expected", nullptr, R"({"_object": 2})", {"Test.Everything._object", "is a component"}},
        {"missing asset", nullptr, R"({"_picture": "pictures/none"})", {"Test.Everything._picture", "missing asset 'pictures/none'"}},
        {"missing template", nullptr, R"({"_template": "Nope"})", {"Test.Everything._template", "missing template 'Nope'"}},
        {"missing data asset", nullptr, R"({"_config": "Nope"})", {"Test.Everything._config", "missing data asset 'Nope'"}},
        {"data asset of another type", nullptr, R"({"_config": "Other"})",
         {"Test.Everything._config", "Test.OtherConfig, not a Test.Config"}},
        {"unknown method", nullptr, R"({"_onHit": [{"target": 2, "method": "Jump"}]})",
         {"Test.Everything._onHit[0].method", "no method 'Jump'"}},
        {"argument for a method without parameters", nullptr, R"({"_onHit": [{"target": 2, "method": "Hit", "arg": 1}]})",
         {"Test.Everything._onHit[0]", "'Hit' takes ()"}},
        {"duplicate id", R"({"objects": [{"name": "A", "id": 1}, {"name": "B", "id": 1}]})", nullptr, {"/B", "id 1 is used twice"}},
        {"bad layer", R"({"objects": [{"name": "A", "layer": 40}]})", nullptr, {"/A", "layer", "out of range"}},
        {"not JSON", R"({"objects": [)", nullptr, {"scenes/Broken.json", "not valid JSON"}},
        {"placed template missing", R"({"objects": [{"template": "Gone"}]})", nullptr, {"/Gone", "template 'Gone'"}},
    };
    // Needed for the unknown field case, which would otherwise load with just a warning.
    SceneData::SetStrict(true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case overwrites the same file, so each load has to read it afresh.
        assets.Write("scenes/Broken.json", c.scene ? std::string(c.scene) : WithFields(c.fields));
        // A new capture per case keeps an error from an earlier case from satisfying this one.
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Broken"));
        // A fault deep in the tree must leave nothing behind, not even the valid parents above it.
        EXPECT_EQ(World::ObjectCount(), 0u);
        std::string all;
        bool found = false;
        for (const auto& line : log.Lines()) {
            all += line.text + "\n";
            if (line.level < LogLevel::Error) continue;
            // The fragments must all occur in this one line; a path in one error and the reason in
            // another do not count.
            bool every = true;
            for (const char* f : c.fragments) every &= line.text.find(f) != std::string::npos;
            found |= every;
        }
        EXPECT_TRUE(found) << "no error line holds every fragment; the log:\n" << all;
    }
}

// levels objects, each the only child of the one before; the deepest places a template when given.
std::string Chain(int levels, const std::string& leafTemplate = "") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += R"({"name": "n", "children": [)";
    if (!leafTemplate.empty()) text += R"({"template": ")" + leafTemplate + R"("})";
    for (int i = 0; i < levels; ++i) text += "]}";
    return text;
}

// Trees past the nesting limit, in one file or through placed templates, fail with the file
// named; at the limit they load.
TEST_F(SceneLoadTest, TooDeepATreeIsAnErrorNamingTheFile) {
    // Has to equal the loader's own limit; the expected messages below spell out 128 as text and
    // must change with it.
    const int limit = 128;
    // Ten templates, each placing the next at its 20th level: 200 levels in all.
    for (int i = 0; i < 10; ++i)
        assets.Write("templates/Link" + std::to_string(i) + ".json",
                     R"({"root": )" + Chain(20, i < 9 ? "Link" + std::to_string(i + 1) : "") + "}");
    // At 100 levels Tall is within the limit by itself, so it fails only where it is placed too
    // deep.
    Templates::Add("Tall", R"({"root": )" + Chain(100) + "}");
    // Two hundred templates, each one's root placing the next: no level added, but a chain.
    for (int i = 0; i < 200; ++i)
        Templates::Add("Root" + std::to_string(i), R"({"root": {"template": "Root)" + std::to_string(i + 1) + R"("}})");
    // Ends the chain: the loop makes Root0 to Root199, and Root199 places this one.
    Templates::Add("Root200", R"({"root": {"name": "end"}})");
    struct Case {
        const char* what;
        std::string objects;
        const char* fragment;
    };
    // The expected texts differ because different checks report the problem. A tree of 129 objects
    // is rejected by object level, while 1000 and 100000 levels give another message. The chain of
    // placed roots adds no levels, so it needs a limit on the number of placements.
    const Case cases[] = {
        {"one level past", Chain(limit + 1), "objects nest deeper than 128 levels"},
        {"a thousand levels", Chain(1000), "nested deeper than"},
        {"a hundred thousand levels", Chain(100000), "nested deeper than"},
        {"a tall template placed deep", Chain(50, "Tall"), "template 'Tall' cannot be placed"},
        {"a chain of templates", Chain(1, "Link0"), "deeper than 128 levels"},
        {"a chain of placed roots", Chain(1, "Root0"), "more than 128 deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        assets.Write("scenes/Deep.json", R"({"objects": [)" + c.objects + "]}");
        LogCapture log;
        EXPECT_FALSE(SceneManager::LoadSceneNow("Deep"));
        EXPECT_EQ(World::ObjectCount(), 0u);
        bool named = false;
        for (const auto& line : log.Lines())
            named |= line.level >= LogLevel::Error && line.text.find("scenes/Deep.json") != std::string::npos &&
                     line.text.find(c.fragment) != std::string::npos;
        EXPECT_TRUE(named) << "no error line names the file and '" << c.fragment << "'";
    }
    // Exactly 128 objects must load, which together with the failing 129 pins the limit from both
    // sides.
    assets.Write("scenes/Deep.json", R"({"objects": [)" + Chain(limit) + "]}");
    ASSERT_TRUE(SceneManager::LoadSceneNow("Deep"));
    EXPECT_EQ(World::ObjectCount(), static_cast<size_t>(limit));
    // 28 levels in the scene plus Tall's 100 make 128, so levels are counted across the template
    // boundary with no extra one for the placement.
    assets.Write("scenes/Deep.json", R"({"objects": [)" + Chain(limit - 100, "Tall") + "]}");
    EXPECT_TRUE(SceneManager::LoadSceneNow("Deep"));
}

TEST_F(SceneLoadTest, UnknownFieldIsAWarningUnlessStrict) {
    SceneData::AddScene("Room", R"({"objects": [{"name": "A", "components": [{"type": "Test.Probe", "fields": {"valu": 1}}]}]})");
    LogCapture log;
    EXPECT_TRUE(SceneManager::LoadSceneNow("Room"));
    // The message runs from file to object path to type and field, then the reason.
    EXPECT_TRUE(log.ContainsPart("scenes/Room.json: /A: Test.Probe.valu: unknown field"));
    SceneData::SetStrict(true);
    // The same scene that just loaded is now refused, so strictness is consulted at each load.
    EXPECT_FALSE(SceneManager::LoadSceneNow("Room"));
}

TEST_F(SceneLoadTest, MissingSceneStaysUnloaded) {
    LogCapture log;
    EXPECT_FALSE(SceneData::Exists("Nowhere"));
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    EXPECT_EQ(World::ObjectCount(), 0u);
    // At least one error is required; the exact number is left open.
    EXPECT_GE(log.Count(LogLevel::Error), 1);
}

}  // namespace
