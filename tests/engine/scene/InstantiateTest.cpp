/*
 * Checks that a template, or a live object, can be copied into a new tree whose references point
 * at the copy's own parts. Most tests build the Crate template, which has a root and two children
 * and is wired by the ids in its JSON, and then compare the references of its Everything component
 * with the objects found by name under the same root. The others cover placement, broken templates
 * and a template that contains itself. SetUp installs the scene data and registers the Crate after
 * a reset, so a test starts with an empty world.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/SceneData.h"
#include "engine/scene/Templates.h"
#include "tests/engine/scene/TestTypes.h"

using namespace engine;
using namespace scenetest;

namespace {

// A root whose Everything points at its own child, its child's probe, and (in order) both
// probes; the child's Looker checks in its created hook that its sibling is there.
const char* kCrate = R"({"root": {"name": "Crate", "id": 1, "position": [3, 4, -2], "rotation": 45, "scale": [2, 2, 1],
    "components": [{"type": "Test.Everything", "fields": {
        "_object": 2, "_probe": 3, "_probes": [5, 3], "_steps": [{"label": "s", "target": 5}],
        "_onHit": [{"target": 3, "method": "Hit"}, {"target": 2, "method": "SetActive", "arg": false}]}}],
    "children": [
        {"name": "Lid", "id": 2, "components": [{"type": "Test.Probe", "id": 3, "fields": {"value": 1}}]},
        {"name": "Base", "id": 4, "components": [{"type": "Test.Probe", "id": 5, "fields": {"value": 2}},
                                               {"type": "Test.Looker", "fields": {"_lookFor": "Lid"}}]}]}})";

// Looks the child up by name, independently of the ids, so it can serve as the expected value for
// a reference. The child must exist, and the raw pointer is good only while its object lives.
Probe* ProbeOf(Object root, const char* child) { return root.transform().Find(child).object().GetComponent<Probe>().Get(); }

// Every reference of the crate's Everything points inside root.
void ExpectPointsInside(Object root) {
    auto e = root.GetComponent<Everything>();
    // A fatal check here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(e);
    EXPECT_EQ(e->_object, root.transform().Find("Lid").object());
    EXPECT_EQ(e->_probe.Get(), ProbeOf(root, "Lid"));
    ASSERT_EQ(e->_probes.size(), 2u);
    // The template lists ids 5 and 3, so Base's probe comes before Lid's.
    EXPECT_EQ(e->_probes[0].Get(), ProbeOf(root, "Base"));
    EXPECT_EQ(e->_probes[1].Get(), ProbeOf(root, "Lid"));
    ASSERT_EQ(e->_steps.size(), 1u);
    EXPECT_EQ(e->_steps[0].target.Get(), ProbeOf(root, "Base"));
}

class InstantiateTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        SceneData::Install();
        Templates::Add("Crate", kCrate);
    }
    void TearDown() override { Engine::Reset(); }
};

TEST_F(InstantiateTest, ReferencesInsideACopyPointIntoThatCopy) {
    Object a = Templates::Instantiate("Crate");
    Object b = Templates::Instantiate("Crate");
    ASSERT_TRUE(a && b);
    ExpectPointsInside(a);
    ExpectPointsInside(b);
    // A root and two children for each of the two copies; the registered template adds no objects
    // of its own.
    EXPECT_EQ(World::ObjectCount(), 6u);

    // The wired calls reach this copy's objects only.
    a.GetComponent<Everything>()->_onHit.Invoke();
    EXPECT_EQ(ProbeOf(a, "Lid")->hits, 1);
    EXPECT_EQ(ProbeOf(b, "Lid")->hits, 0);
    EXPECT_FALSE(a.transform().Find("Lid").object().ActiveSelf());
    EXPECT_TRUE(b.transform().Find("Lid").object().ActiveSelf());
}

TEST_F(InstantiateTest, CreatedHooksRunOnceTheWholeCopyExists) {
    Object a = Templates::Instantiate("Crate");
    auto looker = a.transform().Find("Base").object().GetComponent<Looker>();
    ASSERT_TRUE(looker);
    EXPECT_TRUE(looker->found);
    // 1 is the value the template gives Lid's probe, so fields were filled in before the created
    // hook ran, not only the objects made.
    EXPECT_EQ(looker->foundValue, 1);
}

TEST_F(InstantiateTest, LiveCopyTakesCurrentValuesAndRemapsOnlyInsideReferences) {
    // Stands outside the tree that is copied, so references to it must come through unchanged.
    Object outside = Object::Create("Outside");
    auto outsideProbe = outside.AddComponent<Probe>();
    Object original = Templates::Instantiate("Crate");
    auto e = original.GetComponent<Everything>();
    // These edits come before the copy and differ from the template, so a copy built from the
    // template again would fail the checks below.
    ProbeOf(original, "Lid")->value = 9;  // changed in play
    e->_int = 17;
    e->_transform = outside.transform();
    e->_probes.push_back(outsideProbe);
    e->_onCount.MutableCalls() = {};
    original.transform().Find("Base").object().SetActive(false);

    Object copy = Templates::Instantiate(original);
    ASSERT_TRUE(copy);
    // The first instantiation adds one suffix and copying the live object adds another; the
    // children keep their plain names.
    EXPECT_EQ(copy.Name(), "Crate(Clone)(Clone)");
    EXPECT_EQ(copy.transform().Find("Lid").Name(), "Lid");
    EXPECT_EQ(ProbeOf(copy, "Lid")->value, 9);
    auto c = copy.GetComponent<Everything>();
    EXPECT_EQ(c->_int, 17);
    EXPECT_EQ(c->_object, copy.transform().Find("Lid").object());
    EXPECT_EQ(c->_probe.Get(), ProbeOf(copy, "Lid"));
    // The two probes from the template and the outside one pushed above.
    ASSERT_EQ(c->_probes.size(), 3u);
    EXPECT_EQ(c->_probes[0].Get(), ProbeOf(copy, "Base"));
    EXPECT_EQ(c->_probes[2], outsideProbe);  // outside the copied tree: unchanged
    EXPECT_EQ(c->_transform, outside.transform());
    EXPECT_FALSE(copy.transform().Find("Base").object().ActiveSelf());
    EXPECT_EQ(copy.transform().LocalPosition(), original.transform().LocalPosition());

    // Calls are remapped like other references: the hit lands on the copy's Lid and the original's
    // count stays at 0.
    c->_onHit.Invoke();
    EXPECT_EQ(ProbeOf(copy, "Lid")->hits, 1);
    EXPECT_EQ(ProbeOf(original, "Lid")->hits, 0);
}

// One way to place a copy and the world pose it should end in. make is handed a parent even where
// the overload under test ignores it, and underParent tells which happens.
struct PlacementCase {
    const char* what;
    std::function<Object(Transform parent)> make;
    Vector3 worldPosition;
    float worldZ;  // degrees
    bool underParent;
};

TEST_F(InstantiateTest, PlacementOverloads) {
    // The template itself sits at (3, 4, -2), turned 45 degrees. Giving only a position replaces
    // its rotation too, so the angle becomes 0. Under the parent, a local placement adds the
    // turns, 90 + 45 = 135, while a world placement keeps the template's 45.
    const PlacementCase cases[] = {
        {"own placement", [](Transform) { return Templates::Instantiate("Crate"); }, {3, 4, -2}, 45, false},
        {"at a position", [](Transform) { return Templates::Instantiate("Crate", Vector3{1, 1, 0}); }, {1, 1, 0}, 0, false},
        {"at a pose", [](Transform) { return Templates::Instantiate("Crate", Vector3{1, 1, 0}, Quaternion::Euler(0, 0, 90)); },
         {1, 1, 0}, 90, false},
        {"at a pose under a parent",
         [](Transform p) { return Templates::Instantiate("Crate", Vector3{1, 1, 0}, Quaternion::Euler(0, 0, 90), p); },
         {1, 1, 0}, 90, true},
        // The parent sits at (10, 0) turned 90 degrees: local (3, 4) lands at (10 - 4, 3).
        {"local under a parent", [](Transform p) { return Templates::Instantiate("Crate", p); }, {6, 3, -2}, 135, true},
        {"world under a parent", [](Transform p) { return Templates::Instantiate("Crate", p, true); }, {3, 4, -2}, 45, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Object parent = Object::Create("Parent");
        parent.transform().SetPosition({10, 0, 0});
        parent.transform().SetEulerAngles({0, 0, 90});
        Object made = c.make(parent.transform());
        ASSERT_TRUE(made);
        EXPECT_EQ(made.Name(), "Crate(Clone)");
        EXPECT_EQ(made.transform().Parent() == parent.transform(), c.underParent);
        Vector3 p = made.transform().Position();
        EXPECT_NEAR(p.x, c.worldPosition.x, 1e-4);
        EXPECT_NEAR(p.y, c.worldPosition.y, 1e-4);
        EXPECT_NEAR(p.z, c.worldPosition.z, 1e-4);
        // Compares angles around the circle, so 359.9999 and 0 count as equal.
        EXPECT_NEAR(math::DeltaAngle(made.transform().EulerAngles().z, c.worldZ), 0, 1e-3);
        // The references must be right whichever overload made the copy.
        ExpectPointsInside(made);
        Object::Destroy(parent);
        Object::Destroy(made);
        Engine::Frame();
    }
}

TEST_F(InstantiateTest, TypedHelperAndBrokenTemplates) {
    // The typed form returns the component on the new root instead of the object.
    auto probe = Templates::Instantiate<Everything>("Crate");
    EXPECT_TRUE(probe);
    Templates::Add("Bad", R"({"root": {"name": "Bad", "components": [{"type": "Nope"}]}})");
    LogCapture log;
    EXPECT_FALSE(Templates::Instantiate("Bad"));
    EXPECT_FALSE(Templates::Instantiate("Bad"));
    EXPECT_FALSE(Templates::Instantiate("Missing"));
    EXPECT_TRUE(log.ContainsPart("templates/Bad.json: /Bad: components[0].type: unknown type 'Nope'"));
    EXPECT_TRUE(log.ContainsPart("templates/Missing.json"));
    // The first try at Bad logs its problem, the second logs one line, and Missing logs one: 1 + 1
    // + 1 = 3.
    EXPECT_EQ(log.Count(LogLevel::Error), 3);  // once per problem, then one line per later attempt
}

TEST_F(InstantiateTest, TemplateThatPlacesItselfIsRefused) {
    // The template lists itself as its own child, so expanding it would never end.
    Templates::Add("Loop", R"({"root": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    LogCapture log;
    EXPECT_FALSE(Templates::Instantiate("Loop"));
    EXPECT_TRUE(log.ContainsPart("contains itself"));
}

}  // namespace
