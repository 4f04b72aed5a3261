/*
 * Checks that component fields can be read from JSON, written back and read again without loss.
 * The main test walks a table of rows: Document puts one field value into a small template, the
 * row's check inspects the object made from it, and the written form goes through a second round.
 * Smaller tests cover private and inherited fields, lookup of types by name and the writing of
 * data assets. The fixture supplies the asset, picture and template that some rows refer to by
 * name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Templates.h"
#include "engine/scene/TypeRegistry.h"
#include "tests/engine/scene/TestTypes.h"

using namespace engine;
using namespace scenetest;
using nlohmann::json;

namespace {

// Numbers within 1e-4: rotations go through Euler angles and back.
bool Near(const json& a, const json& b) {
    // Has to come before the type check, because JSON keeps integers and floating-point numbers as
    // different types: 3 and 3.0 should match here.
    if (a.is_number() && b.is_number()) return std::fabs(a.get<double>() - b.get<double>()) < 1e-4;
    // Equal sizes also make the one-way key search below enough: if both objects have two keys and
    // b has both of a's, b has no others.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], b[i])) return false;
        return true;
    }
    if (a.is_object()) {
        for (auto& [k, v] : a.items())
            if (!b.contains(k) || !Near(v, b[k])) return false;
        return true;
    }
    // Strings, booleans and null have to match exactly.
    return a == b;
}

// Root (Everything) with children A (Probe, value 11) and B (Square, value 22).
json Document(const std::string& field, const json& value) {
    // Parses a fixed tree and patches one entry into the empty fields of the root's Everything.
    // The rows rely on these ids: 3 and 5 are the objects A and B, 4 is A's Probe and 6 is B's
    // Square.
    return json::parse(R"({"root": {"name": "Root", "id": 1,
        "components": [{"type": "Test.Everything", "id": 2, "fields": {}}],
        "children": [
            {"name": "A", "id": 3, "components": [{"type": "Test.Probe", "id": 4, "fields": {"value": 11}}]},
            {"name": "B", "id": 5, "components": [{"type": "Test.Square", "id": 6, "fields": {"value": 22}}]}]}})")
        .patch(json::array({{{"op", "add"}, {"path", "/root/components/0/fields/" + field}, {"value", value}}}));
}

// Also works for B, whose Square is found as a Probe because it derives from it.
Probe* ProbeOf(Object root, const char* child) { return root.transform().Find(child).object().GetComponent<Probe>().Get(); }

// A field, the JSON value to give it and the check for the result. The check runs on the first
// object and again on the one rebuilt from its written form, so it must find its expected
// references through the root it is passed.
struct Row {
    const char* field;
    json value;
    std::function<void(Object root, Everything& e)> check;
};

class ReflectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        // The rows name this asset, the picture and the template below. They have to exist, since
        // the test expects a run without warnings.
        assets.Write("data/Cfg.json", R"({"type": "Test.Config", "fields": {"level": 3}})");
        assets.Write("pictures/cat.png", "not really a picture");
        Assets::RegisterLoader<Picture>([](const std::string& path) {
            if (!Assets::Exists(path)) return std::shared_ptr<Picture>();
            return std::make_shared<Picture>(Picture{path});
        });
        Templates::Add("Thing", R"({"root": {"name": "Thing"}})");
    }
    void TearDown() override { Engine::Reset(); }

    TempAssets assets;
};

TEST_F(ReflectionTest, EveryFieldKindReadsAndRoundTrips) {
    // Some fields accept more than one form: a colour is a list or a hex string, and a rotation is
    // one angle about z or three Euler angles. A component field may also name an object: _probe
    // set to 3 names object A and resolves to A's Probe, which is component 4.
    const Row rows[] = {
        {"_int", -42, [](Object, Everything& e) { EXPECT_EQ(e._int, -42); }},
        {"_byte", 200, [](Object, Everything& e) { EXPECT_EQ(e._byte, 200); }},
        {"_float", 2.5, [](Object, Everything& e) { EXPECT_EQ(e._float, 2.5f); }},
        {"_double", 0.1, [](Object, Everything& e) { EXPECT_EQ(e._double, 0.1); }},
        {"_bool", true, [](Object, Everything& e) { EXPECT_TRUE(e._bool); }},
        {"_string", "h\xc3\xa9llo", [](Object, Everything& e) { EXPECT_EQ(e._string, "h\xc3\xa9llo"); }},
        {"_shade", 7, [](Object, Everything& e) { EXPECT_EQ(e._shade, Shade::Blue); }},
        {"_v2", {1, -2}, [](Object, Everything& e) { EXPECT_EQ(e._v2, Vector2(1, -2)); }},
        {"_v3", {1, 2, -2}, [](Object, Everything& e) { EXPECT_EQ(e._v3, Vector3(1, 2, -2)); }},
        {"_color", {1, 0.5, 0, 0.25}, [](Object, Everything& e) { EXPECT_EQ(e._color, Color(1, 0.5f, 0, 0.25f)); }},
        {"_color", "#FF000080", [](Object, Everything& e) { EXPECT_NEAR(e._color.a, 128 / 255.0f, 1e-6); }},
        {"_rotation", 30, [](Object, Everything& e) { EXPECT_NEAR(e._rotation.EulerAngles().z, 30, 1e-3); }},
        {"_rotation", {10, 20, 30}, [](Object, Everything& e) {
             // Compares the angle between the two rotations, since different Euler triples can
             // describe the same one.
             EXPECT_NEAR(Quaternion::Angle(e._rotation, Quaternion::Euler(10, 20, 30)), 0, 1e-2);
         }},
        {"_rect", {0, 1, 2, 3}, [](Object, Everything& e) { EXPECT_EQ(e._rect, (Rect{0, 1, 2, 3})); }},
        {"_curve", {{1, 1, 2, 0}, {0, 0, 0, 2}}, [](Object, Everything& e) {
             // The data gives the key at time 1 first, so finding it at index 1 shows that the
             // keys were sorted.
             ASSERT_EQ(e._curve.Keys().size(), 2u);  // kept in time order
             EXPECT_EQ(e._curve.Keys()[1], (Keyframe{1, 1, 2, 0}));
             EXPECT_EQ(e._curve.Evaluate(0.5f), Curve({{0, 0, 0, 2}, {1, 1, 2, 0}}).Evaluate(0.5f));
         }},
        {"_ints", {3, 1, 2}, [](Object, Everything& e) { EXPECT_EQ(e._ints, (std::vector<int>{3, 1, 2})); }},
        {"_shades", {7, 0}, [](Object, Everything& e) { EXPECT_EQ(e._shades, (std::vector{Shade::Blue, Shade::Red})); }},
        {"_step", {{"label", "a"}, {"duration", 1.5}, {"target", 4}}, [](Object root, Everything& e) {
             EXPECT_EQ(e._step.label, "a");
             EXPECT_EQ(e._step.duration, 1.5f);
             EXPECT_EQ(e._step.target.Get(), ProbeOf(root, "A"));
         }},
        {"_steps", json::array({{{"label", "x"}}, {{"label", "y"}, {"target", 6}}}), [](Object root, Everything& e) {
             ASSERT_EQ(e._steps.size(), 2u);
             EXPECT_EQ(e._steps[0].label, "x");
             // A target left out of the JSON stays empty and does not disturb the next entry.
             EXPECT_FALSE(e._steps[0].target);
             EXPECT_EQ(e._steps[1].target.Get(), ProbeOf(root, "B"));
         }},
        {"_object", 3, [](Object root, Everything& e) { EXPECT_EQ(e._object, root.transform().Find("A").object()); }},
        {"_transform", 5, [](Object root, Everything& e) { EXPECT_EQ(e._transform, root.transform().Find("B")); }},
        {"_probe", 6, [](Object root, Everything& e) { EXPECT_EQ(e._probe.Get(), ProbeOf(root, "B")); }},
        {"_probe", 3, [](Object root, Everything& e) { EXPECT_EQ(e._probe.Get(), ProbeOf(root, "A")); }},
        {"_shape", 6, [](Object, Everything& e) {
             ASSERT_TRUE(e._shape);
             // Id 6 is the Square, so the call through the field's own type must reach the
             // four-cornered component.
             EXPECT_EQ(e._shape->Corners(), 4);
         }},
        {"_probes", {6, nullptr, 4}, [](Object root, Everything& e) {
             ASSERT_EQ(e._probes.size(), 3u);
             EXPECT_EQ(e._probes[0].Get(), ProbeOf(root, "B"));
             // A null entry keeps its place, so the list stays three long and A's probe remains at
             // index 2.
             EXPECT_FALSE(e._probes[1]);
             EXPECT_EQ(e._probes[2].Get(), ProbeOf(root, "A"));
         }},
        {"_template", "Thing", [](Object, Everything& e) { EXPECT_EQ(e._template.path, "Thing"); }},
        {"_config", "Cfg", [](Object, Everything& e) {
             ASSERT_TRUE(e._config);
             EXPECT_EQ(e._config->level, 3);
             // The field holds the shared instance that a direct load returns, not a private copy.
             EXPECT_EQ(e._config, Assets::Load<Config>("Cfg"));
         }},
        {"_picture", "pictures/cat", [](Object, Everything& e) {
             ASSERT_TRUE(e._picture.Get());
             EXPECT_EQ(e._picture.Get()->path, "pictures/cat");
         }},
        {"_configRef", "Cfg", [](Object, Everything& e) { EXPECT_EQ(e._configRef.Get(), Assets::Load<Config>("Cfg")); }},
        {"_onHit", json::array({{{"target", 4}, {"method", "Hit"}}, {{"target", 4}, {"method", "SetValue"}, {"arg", 9}}}),
         [](Object root, Everything& e) {
             // The first call has no argument; the second passes the 9 stored in the JSON.
             e._onHit.Invoke();
             EXPECT_EQ(ProbeOf(root, "A")->hits, 1);
             EXPECT_EQ(ProbeOf(root, "A")->value, 9);
         }},
        {"_onCount", json::array({{{"target", 6}, {"method", "SetValue"}}}), [](Object root, Everything& e) {
             // No argument is stored for this call, so SetValue receives the 5 given to Invoke.
             e._onCount.Invoke(5);
             EXPECT_EQ(ProbeOf(root, "B")->value, 5);
         }},
    };
    // Open for the whole table, so a warning from any row fails the check at the end.
    LogCapture log;
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.field) + " = " + row.value.dump());
        // The names first and second are used again for each row, so Add has to replace the
        // earlier template.
        Templates::Add("first", Document(row.field, row.value).dump());
        Object first = Templates::Instantiate("first");
        ASSERT_TRUE(first);
        // Runs before the write, so what it changes is written too. After the _onHit row A's value
        // goes out as 9, while its hits must start from 0 again for the second check to count 1.
        row.check(first, *first.GetComponent<Everything>());

        // Written back and read again, the copy holds the same values.
        json written = json::parse(Templates::Write(first));
        Templates::Add("second", written.dump());
        Object second = Templates::Instantiate("second");
        ASSERT_TRUE(second);
        row.check(second, *second.GetComponent<Everything>());
        json rewritten = json::parse(Templates::Write(second));
        // Compares the two written forms, not the source, which may use a shorthand such as a hex
        // colour. Components and children are compared apart from the root's name, which gains a
        // suffix with each copy.
        EXPECT_TRUE(Near(written["root"]["components"], rewritten["root"]["components"]))
            << written["root"]["components"].dump() << "\n" << rewritten["root"]["components"].dump();
        EXPECT_TRUE(Near(written["root"]["children"], rewritten["root"]["children"]));
        Object::Destroy(first);
        Object::Destroy(second);
        Engine::Frame();
    }
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

TEST_F(ReflectionTest, PrivateAndInheritedFields) {
    Templates::Add("heir", R"({"root": {"name": "H", "components": [
        {"type": "Test.Heir", "fields": {"_speed": 3.5, "_extra": 2}}]}})");
    auto heir = Templates::Instantiate<Heir>("heir");
    ASSERT_TRUE(heir);
    EXPECT_EQ(heir->Speed(), 3.5f);
    EXPECT_EQ(heir->Extra(), 2);
    auto fields = json::parse(Templates::Write(heir->object()))["root"]["components"][0]["fields"];
    // An exact match: the fields share one flat object, and nothing else is written for this
    // component.
    EXPECT_EQ(fields, json::parse(R"({"_speed": 3.5, "_extra": 2})"));
}

TEST_F(ReflectionTest, NamesResolveByQualifiedNameAndUnambiguousShortName) {
    EXPECT_EQ(TypeRegistry::Find("Probe"), TypeRegistry::Of<Probe>());
    EXPECT_EQ(TypeRegistry::Find("Test.Probe"), TypeRegistry::Of<Probe>());
    // Two types end in TV, so the short name is ambiguous and finds nothing, while the full names
    // still tell them apart.
    EXPECT_EQ(TypeRegistry::Find("TV"), nullptr);
    EXPECT_EQ(TypeRegistry::Find("Test.Kitchen.TV"), TypeRegistry::Of<kitchen::TV>());
    EXPECT_EQ(TypeRegistry::Find("Test.Bedroom.TV"), TypeRegistry::Of<bedroom::TV>());
    // This relation is what lets a Probe field hold a Square.
    EXPECT_TRUE(TypeRegistry::Of<Square>()->DerivesFrom(*TypeRegistry::Of<Probe>()));
}

TEST_F(ReflectionTest, DataAssetWritesItsFields) {
    auto config = Assets::Load<Config>("Cfg");
    ASSERT_TRUE(config);
    // Given in reverse alphabetical order to show that a list is written as it stands, unsorted.
    config->names = {"b", "a"};
    auto written = json::parse(SceneData::WriteAsset(*config));
    // The empty next is written as null although the file never mentioned it. Key order does not
    // matter when JSON objects are compared.
    EXPECT_EQ(written, json::parse(R"({"type": "Test.Config", "fields": {"level": 3, "names": ["b", "a"], "next": null}})"));
}

}  // namespace
