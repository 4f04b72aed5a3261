/*
 * Exercises the object tree: world and local poses, parent changes, sibling order, lookups by type
 * or name, and handles to destroyed objects. Objects are created through Object::Create and
 * reached through light handles, so several tests change the tree through one handle and read the
 * result through another. Destroys take effect at the end of a frame, which is why Engine::Frame
 * stands between a Destroy and the checks on dead handles. The fixture resets the global engine
 * state around a test.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <functional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

using namespace engine;

namespace {

struct IShape {
    virtual ~IShape() = default;
    virtual int Sides() const = 0;
};
class Square : public Component, public IShape {
public:
    int Sides() const override { return 4; }
};
class Marker : public Component {};

class HierarchyTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Reset(); }
    void TearDown() override { Engine::Reset(); }
};

// Poses pass through float rotations and scales, so they are compared within 1e-4 and not for
// equality.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(HierarchyTest, ChildrenFollowParentAndSetParentKeepsWorldOrLocal) {
    auto parent = Object::Create("P").transform();
    parent.SetPosition({2, 1, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    // A turn together with a mirrored x axis makes the world-to-local conversion use position,
    // rotation and scale at once. A plain offset would hide a wrong order of these steps.
    parent.SetLocalScale({-1, 1, 1});
    auto child = Object::Create("C").transform();
    child.SetPosition({3, 1, -2});

    // True keeps the world pose, so the local one is worked out anew. The offset from the parent
    // is (1, 0, -2), turning it back by 90 degrees gives (0, -1, -2), and the mirrored x stays 0.
    ASSERT_TRUE(child.SetParent(parent, true));
    ExpectNear(child.Position(), {3, 1, -2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), child.LocalPosition());

    parent.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), parent.TransformPoint(child.LocalPosition()));

    auto other = Object::Create("O").transform();
    other.SetPosition({10, 0, 0});
    Vector3 local = child.LocalPosition();
    // False keeps the local pose and lets the world pose change. The new parent has no turn or
    // scale, so the world position is just 10 on x plus the local position.
    child.SetParent(other, false);
    ExpectNear(child.LocalPosition(), local);
    ExpectNear(child.Position(), Vector3{10, 0, 0} + local);
}

// Runs work on a thread with only stackBytes of stack, and waits for it.
void WithSmallStack(std::size_t stackBytes, const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create takes,
    // so the work travels through the void pointer instead.
    auto run = [](void* w) -> void* {
        (*static_cast<const std::function<void()>*>(w))();
        return nullptr;
    };
    // The const_cast only satisfies the void pointer parameter; run casts back to const. Passing
    // the address of the caller's function object works because the join below finishes before
    // this function returns. If no thread was created, the assertion returns before the join.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// The world pose of a deep chain takes no stack per level: a call a level would not fit here.
TEST_F(HierarchyTest, WorldPoseOfAVeryDeepChain) {
    constexpr int kLevels = 10000;
    Transform leaf = Object::Create("0").transform();
    for (int i = 1; i < kLevels; ++i) {
        // The previous leaf becomes the parent of the new object, so the loop builds one line of
        // 10000 levels and not a wide tree.
        leaf = Object::Create("n", leaf).transform();
        leaf.SetLocalPosition({1, 0, 0});
    }
    // 128 KiB over 10000 levels leaves about 13 bytes a level, too little for a call frame. The
    // thread only reads and sets the pose; the chain is built outside.
    WithSmallStack(128 * 1024, [&] {
        ExpectNear(leaf.Position(), {kLevels - 1, 0, 0});
        ExpectNear(leaf.LossyScale(), {1, 1, 1});
        leaf.SetPosition({0, 0, 0});
        // The leaf's parent stands at 9998 on x, so a leaf at the world origin has local x -9998.
        ExpectNear(leaf.LocalPosition(), {-(kLevels - 2), 0, 0});
    });
}

// World poses are kept between reads: every change above a read pose must still reach it.
TEST_F(HierarchyTest, KeptWorldPoseFollowsEveryChangeAbove) {
    struct Case {
        const char* what;
        std::function<void(Transform root, Transform mid, Transform other)> change;
        Vector3 leafPosition;
    };
    // Before the change the root is at the origin, mid at local (1, 0, 0) and leaf at local (0, 1,
    // 0), which puts the leaf at (1, 1, 0). Turning mid by 90 degrees swings the leaf's offset to
    // (-1, 0, 0), which cancels mid's own offset and gives the origin. Under other, which is at
    // -3, mid lands at -2 and the leaf at (-2, 1, 0). The last case changes nothing, so a kept
    // pose must also stay right when it is read again.
    const Case cases[] = {
        {"root moved", [](Transform root, Transform, Transform) { root.SetLocalPosition({10, 0, 0}); }, {11, 1, 0}},
        {"root scaled", [](Transform root, Transform, Transform) { root.SetLocalScale({2, 2, 1}); }, {2, 2, 0}},
        {"middle turned", [](Transform, Transform mid, Transform) { mid.SetLocalEulerAngles({0, 0, 90}); }, {0, 0, 0}},
        {"middle placed in world", [](Transform, Transform mid, Transform) { mid.SetPosition({5, 5, 0}); }, {5, 6, 0}},
        {"middle reparented", [](Transform, Transform mid, Transform other) { mid.SetParent(other, false); }, {-2, 1, 0}},
        {"nothing", [](Transform, Transform, Transform) {}, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Transform root = Object::Create("root").transform();
        Transform other = Object::Create("other").transform();
        other.SetLocalPosition({-3, 0, 0});
        Transform mid = Object::Create("mid", root).transform();
        mid.SetLocalPosition({1, 0, 0});
        Transform leaf = Object::Create("leaf", mid).transform();
        leaf.SetLocalPosition({0, 1, 0});
        ExpectNear(leaf.Position(), {1, 1, 0});  // read, and so kept
        c.change(root, mid, other);
        ExpectNear(leaf.Position(), c.leafPosition);
        // Reads the same pose by a second way, which must not see an older one than Position does.
        ExpectNear(leaf.TransformPoint({0, 0, 0}), c.leafPosition);
    }
}

TEST_F(HierarchyTest, ParentCyclesAreRefusedAndLogged) {
    LogCapture log;
    auto a = Object::Create("A").transform();
    auto b = Object::Create("B", a).transform();
    auto c = Object::Create("C", b).transform();
    // C lies two levels below A, so the check has to look further than the direct parent. The next
    // line tries an object as its own parent. Each refusal logs one error and leaves the tree as
    // it was, as the path shows.
    EXPECT_FALSE(a.SetParent(c));
    EXPECT_FALSE(a.SetParent(a));
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_EQ(c.HierarchyPath(), "/A/B/C");
    EXPECT_EQ(a.Find("B/C"), c);
    EXPECT_FALSE(a.Find("B/X"));
}

TEST_F(HierarchyTest, SiblingOrderAndEulerRoundTrip) {
    auto root = Object::Create("R").transform();
    auto x = Object::Create("x", root).transform();
    auto y = Object::Create("y", root).transform();
    auto z = Object::Create("z", root).transform();
    // Moving z to the front shifts the others back by one: x goes from 0 to 1 and y from 1 to 2.
    z.SetSiblingIndex(0);
    EXPECT_EQ(root.GetChild(0), z);
    EXPECT_EQ(root.GetChild(1), x);
    EXPECT_EQ(y.SiblingIndex(), 2);

    // Angles must come back in the form they were given, such as 270 and not -90, although both
    // are the same turn.
    for (float deg : {0.0f, 45.0f, 90.0f, 180.0f, 270.0f, 359.0f}) {
        x.SetLocalEulerAngles({0, 0, deg});
        EXPECT_NEAR(x.LocalEulerAngles().z, deg, 1e-3f) << deg;
    }
}

TEST_F(HierarchyTest, LookupsByInterfaceActiveOnlyAndInParents) {
    auto root = Object::Create("R");
    auto mid = Object::Create("M", root.transform());
    auto leaf = Object::Create("L", mid.transform());
    leaf.AddComponent<Square>();
    mid.SetActive(false);
    // Hiding mid hides the leaf below it, so a search without the flag finds nothing. The leaf's
    // own switch stays on, which is why ActiveSelf and ActiveInHierarchy differ here.
    EXPECT_FALSE(root.GetComponentInChildren<IShape>());
    auto shape = root.GetComponentInChildren<IShape>(true);
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->Sides(), 4);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    EXPECT_TRUE(leaf.ActiveSelf());

    root.AddComponent<Marker>();
    EXPECT_TRUE(leaf.GetComponentInParent<Marker>(true));
    mid.SetActive(true);
    EXPECT_TRUE(leaf.GetComponentInParent<Marker>());
    EXPECT_EQ(Object::FindAll<IShape>().size(), 1u);
    EXPECT_EQ(Object::Find("L"), leaf);
    mid.SetActive(false);
    // Find by name passes over objects hidden by a parent: the same leaf was found two lines up,
    // while mid was active.
    EXPECT_FALSE(Object::Find("L"));
}

TEST_F(HierarchyTest, DeadHandleUseIsLoud) {
    LogCapture log;
    auto o = Object::Create("a");
    auto m = o.AddComponent<Marker>();
    Object::Destroy(o);
    Engine::Frame();
    EXPECT_FALSE(m);
#ifdef SANDBOX_STRICT_HANDLES
    // Debug builds stop at the first use, so the fault is found where it happens.
    EXPECT_DEATH(m->Enabled(), "destroyed");
#else
    // Release builds log and throw; the hook boundary catches it and the frame goes on.
    EXPECT_ANY_THROW(m->Enabled());
    EXPECT_ANY_THROW(o.SetActive(true));
    EXPECT_GE(log.Count(LogLevel::Exception), 2);
#endif
}

// Hides its own object when enabled, as a panel that closes itself at once does.
class HidesOnEnable : public Component {
public:
    void OnEnable() override { object().SetActive(false); }
};
class CountsEnables : public Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
};

TEST_F(HierarchyTest, EnableHookThatHidesItsObjectLeavesLaterComponentsOff) {
    auto panel = Object::Create("panel");
    panel.SetActive(false);
    // Both components are added while the object is hidden, so SetActive(true) enables them in one
    // pass. This one comes first, and its hook hides the object in the middle of that pass. The
    // second component must then not be enabled for an object that is already off.
    panel.AddComponent<HidesOnEnable>();
    auto later = panel.AddComponent<CountsEnables>();
    panel.SetActive(true);
    EXPECT_FALSE(panel.ActiveInHierarchy());
    EXPECT_EQ(later->enables, 0);
    EXPECT_FALSE(later->IsActiveAndEnabled());
}

struct IHandler {
    virtual ~IHandler() = default;
};
// The handler interfaces of the interface kit are virtual bases.
class VirtualHandler : public Component, public virtual IHandler {};

// A cast to a virtual base reads the object itself to find where the base lies, so a dead Ref
// cannot be cast as a plain pointer can. It converts to none, with a null pointer and no id.
TEST_F(HierarchyTest, DeadRefConvertsToNone) {
    auto live = Object::Create("live").AddComponent<VirtualHandler>();
    auto dead = Object::Create("dead").AddComponent<VirtualHandler>();
    Object::Destroy(dead->object());
    Engine::Frame();
    Ref<IHandler> fromLive = live;
    Ref<IHandler> fromDead = dead;
    EXPECT_EQ(fromLive.Get(), static_cast<IHandler*>(live.Get()));
    EXPECT_FALSE(fromDead);
    EXPECT_EQ(fromDead.Raw(), nullptr);
    EXPECT_TRUE(fromDead.Id().IsNone());
}

TEST_F(HierarchyTest, FindAnswersInCreationOrderWhateverSlotsWereReused) {
    auto filler = Object::Create("filler");
    auto first = Object::Create("twin");
    first.AddComponent<Marker>();
    Object::Destroy(filler);
    Engine::Frame();
    auto second = Object::Create("twin");  // takes the freed, earlier slot
    second.AddComponent<Marker>();
    // The second twin sits in an earlier slot than the first, so a search that simply walked the
    // slots would return the wrong one.
    EXPECT_EQ(Object::Find("twin"), first);
    EXPECT_EQ(Object::FindFirst<Marker>()->object(), first);
    auto all = Object::FindAll<Marker>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->object(), second);
}

}  // namespace
