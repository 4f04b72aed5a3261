/*
 * Checks which colliders the point, ray and box queries return, in what order and how many, and
 * that the shapes behind them follow their transforms. The buffer forms stop when the caller's
 * span is full and return the number written, while the All forms return a container sized to the
 * hits. Point and box hits come in creation order, ray hits by distance. Colliders can be queried
 * straight after they are created, but once an existing one is moved or scaled through its
 * transform, the tests run Step before they query again.
 */
#include <array>
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, PointPickComesInCreationOrderUpToTheBuffer) {
    // Sizes and places differ so Box2D's own tree order is not creation order, and a
    // destroyed collider leaves a slot that a later one takes over.
    Object gone = Box("gone", {0, 0}, {1, 1}, std::nullopt);
    std::vector<Object> made;
    made.push_back(Box("c0", {-0.4f, 0}, {1, 1}, std::nullopt, true));
    Object::Destroy(gone);
    Step();
    for (int i = 1; i < 12; ++i) {
        // 7 and 12 share no factor, so i * 7 % 12 gives a different value for each i from 1 to 11
        // and the sizes jump about (8, 3, 10, ...). The smallest, 2, still covers the origin from
        // a centre at most 0.4 away.
        float size = 1.0f + static_cast<float>((i * 7) % 12);
        made.push_back(Box("c" + std::to_string(i), {0.4f * static_cast<float>(i % 3) - 0.4f, 0}, {size, size},
                           std::nullopt, i % 2 == 0));
    }
    Box("elsewhere", {9, 9}, {1, 1}, std::nullopt);
    // Toggling a collider does not move it in the order.
    made[1].GetComponent<BoxCollider>()->SetEnabled(false);
    made[1].GetComponent<BoxCollider>()->SetEnabled(true);
    made[2].GetComponent<BoxCollider>()->SetEnabled(false);

    std::array<Ref<Collider>, 10> buffer;
    // Eleven enabled colliders cover the origin: c0 to c11 without c2. The buffer holds ten, so
    // c11, the last created, is the one dropped.
    int n = Physics::OverlapPoint({0, 0}, buffer);
    ASSERT_EQ(n, 10);
    EXPECT_EQ(Names(std::span(buffer.data(), 10)),
              (std::vector<std::string>{"c0", "c1", "c3", "c4", "c5", "c6", "c7", "c8", "c9", "c10"}));
    EXPECT_EQ(Physics::ColliderAt({0, 0})->object().Name(), "c0");

    std::array<Ref<Collider>, 3> small;
    EXPECT_EQ(Physics::OverlapPoint({0, 0}, small), 3);
    EXPECT_EQ(Names(small), (std::vector<std::string>{"c0", "c1", "c3"}));

    // The touch pick's form: a ray of zero direction, the same hits in the same order.
    std::array<RaycastHit, 10> hits;
    ASSERT_EQ(Physics::Raycast({0, 0}, {0, 0}, hits), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(hits[static_cast<size_t>(i)].collider, buffer[static_cast<size_t>(i)]);
        EXPECT_EQ(hits[static_cast<size_t>(i)].distance, 0.0f);
    }
    EXPECT_FALSE(Physics::ColliderAt({20, 20}));
}

struct InsideCase {
    const char* name;
    bool circle;
    Vector2 direction;
};

class RayFromInside : public PhysicsTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(RayFromInside, ReportsTheColliderAtDistanceZero) {
    const InsideCase& c = GetParam();
    Object holder = Object::Create("Holder");
    if (c.circle) holder.AddComponent<CircleCollider>()->SetRadius(1);
    else holder.AddComponent<BoxCollider>()->SetSize({2, 2});
    Object beyond = Box("Beyond", {c.direction.x * 5, c.direction.y * 5}, {2, 2}, std::nullopt, true);

    std::array<RaycastHit, 10> hits;
    ASSERT_EQ(Physics::Raycast({0.2f, 0.1f}, c.direction, hits), 2);
    EXPECT_EQ(hits[0].object(), holder);
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_EQ(hits[1].object(), beyond);
    float along = Vector2::Dot({0.2f, 0.1f}, c.direction);
    // The near face of Beyond is 4 from the world origin along the ray. Starting at (0.2, 0.1)
    // shifts that by the part of the start that lies along the direction: 3.8 to the right, 4.1
    // going down, 4.2 to the left.
    EXPECT_NEAR(hits[1].distance, 4.0f - along, 1e-4f);
    // Starting inside the far one, it alone is left past a shorter reach.
    EXPECT_EQ(Physics::Raycast(c.direction * 5, c.direction, hits, 0.5f), 1);
    EXPECT_EQ(hits[0].object(), beyond);
}

INSTANTIATE_TEST_SUITE_P(Physics, RayFromInside,
                         ::testing::Values(InsideCase{"BoxRight", false, {1, 0}},
                                           InsideCase{"BoxDown", false, {0, -1}},
                                           InsideCase{"CircleLeft", true, {-1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DownwardRayFindsEveryHitNearestFirst) {
    // Created far to near, so neither creation nor any index order passes by accident.
    Box("Bottom", {0, -300}, {40, 1}, std::nullopt);
    Box("Floor", {0, -5}, {40, 1}, std::nullopt);
    Box("Cell", {0, -3}, {2, 2}, std::nullopt, true);
    Object ignored = Box("Ignored", {0, -1}, {2, 1}, std::nullopt);
    ignored.SetLayer(5);
    Step();

    auto all = Physics::RaycastAll({0, 0}, {0, -1});
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> names;
    for (auto& h : all) names.push_back(h.object().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ignored", "Cell", "Floor", "Bottom"}));
    // Floor is centred at y = -5 and is 1 high, so the ray enters it at its top, -4.5. Bottom's
    // top at -299.5 gets a looser tolerance below, as a float is coarser at that size.
    EXPECT_NEAR(all[2].distance, 4.5f, 1e-4f);
    EXPECT_NEAR(all[3].distance, 299.5f, 1e-3f);
    EXPECT_NEAR(all[3].point.y, -299.5f, 1e-3f);
    EXPECT_NEAR(all[2].normal.y, 1.0f, 1e-4f);

    auto masked = Physics::RaycastAll({0, 0}, {0, -1}, kUnlimited, kAllLayers & ~(1u << 5));
    ASSERT_EQ(masked.size(), 3u);
    EXPECT_EQ(masked[0].object().Name(), "Cell");

    // A reach of 2: only what starts within it.
    std::array<RaycastHit, 10> hits;
    // The reach passed is 2.5: it takes in Ignored at 0.5 and Cell at 2, and stops short of Floor
    // at 4.5.
    EXPECT_EQ(Physics::Raycast({0, 0}, {0, -1}, hits, 2.5f), 2);
    std::array<RaycastHit, 1> one;
    EXPECT_EQ(Physics::Raycast({0, 0}, {0, -1}, one), 1);
    EXPECT_EQ(one[0].object(), ignored);
}

TEST_F(PhysicsTest, StaticColliderUnderAMovedParentIsFoundAtItsNewPlaceAfterTheStep) {
    Object room = Object::Create("Room");
    Object prop = Object::Create("Prop", room.transform());
    prop.transform().SetLocalPosition({2, 0});
    prop.AddComponent<BoxCollider>();
    EXPECT_EQ(Physics::ColliderAt({2, 0})->object(), prop);

    room.transform().SetPosition({10, 0});
    Step();
    EXPECT_FALSE(Physics::ColliderAt({2, 0}));
    EXPECT_EQ(Physics::ColliderAt({12, 0})->object(), prop);

    // Re-parented too.
    Object other = Object::Create("Other");
    other.transform().SetPosition({-20, 0});
    // Passing false keeps the local position (2, 0), so the prop jumps to -20 + 2 = -18 instead of
    // staying at 12.
    prop.transform().SetParent(other.transform(), false);
    Step();
    EXPECT_EQ(Physics::ColliderAt({-18, 0})->object(), prop);
}

struct ScaleCase {
    const char* name;
    Vector3 parentScale;
    Vector3 scale;
    Vector2 offset;
    Vector2 inside, outside;
    Vector2 boundsSize;
};

class ColliderScale : public PhysicsTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ColliderScale, FollowsTheTransform) {
    const ScaleCase& c = GetParam();
    Object parent = Object::Create("Parent");
    Object item = Object::Create("Item", parent.transform());
    auto box = item.AddComponent<BoxCollider>();
    box->SetSize({1, 2});
    box->SetOffset(c.offset);
    Step();  // built at scale 1, then scaled: the shape is rebuilt
    parent.transform().SetLocalScale(c.parentScale);
    item.transform().SetLocalScale(c.scale);
    Step();
    EXPECT_TRUE(box->OverlapPoint(c.inside));
    EXPECT_FALSE(box->OverlapPoint(c.outside));
    EXPECT_EQ(Physics::ColliderAt(c.inside), box);
    Bounds b = box->GetBounds();
    EXPECT_NEAR(b.Size().x, c.boundsSize.x, 1e-4f);
    EXPECT_NEAR(b.Size().y, c.boundsSize.y, 1e-4f);
}

// Outside points sit just past an edge or where a wrong result would put the box. Grown doubles
// the half extents to 1 by 2, so x = 0.9 is in and 1.1 is out. In MirroredParent the parent's -2
// turns offset 1 into a centre at x = -2 and width 1 into 2, covering x from -3 to -1; the size of
// the bounds stays positive.
INSTANTIATE_TEST_SUITE_P(
    Physics, ColliderScale,
    ::testing::Values(ScaleCase{"Grown", {1, 1, 1}, {2, 2, 1}, {0, 0}, {0.9f, 1.9f}, {1.1f, 0}, {2, 4}},
                      ScaleCase{"ParentScaled", {1.3f, 1.3f, 1}, {1, 1, 1}, {0, 0}, {0.6f, 1.25f}, {0.7f, 0}, {1.3f, 2.6f}},
                      ScaleCase{"Shrunk", {1, 1, 1}, {0.5f, 0.5f, 1}, {0, 0}, {0.2f, 0.4f}, {0.3f, 0}, {0.5f, 1}},
                      ScaleCase{"MirroredOffset", {1, 1, 1}, {-1, 1, 1}, {2, 0}, {-2, 0}, {2, 0}, {1, 2}},
                      ScaleCase{"MirroredParent", {-2, 1, 1}, {1, 1, 1}, {1, 0}, {-2.9f, 0}, {2, 0}, {2, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// A scale of zero gives the collider nothing to build from, so it exists without a shape and
// queries pass it by. Growing to 0.5 builds one on the next step, with a radius between 0.2 and
// 0.3.
TEST_F(PhysicsTest, ZeroScaleLeavesNoShapeUntilItGrows) {
    Object item = Object::Create("Item");
    item.transform().SetLocalScale({0, 0, 1});
    auto circle = item.AddComponent<CircleCollider>();
    EXPECT_FALSE(circle->HasShape());
    EXPECT_FALSE(Physics::ColliderAt({0, 0}));
    item.transform().SetLocalScale({0.5f, 0.5f, 1});  // respawns grow from nothing
    Step();
    EXPECT_TRUE(circle->HasShape());
    EXPECT_TRUE(circle->OverlapPoint({0.2f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({0.3f, 0}));
}

TEST_F(PhysicsTest, OverlapBoxFindsEveryColliderInCreationOrder) {
    Box("Seat", {0.9f, 0}, {1, 1}, std::nullopt, true);
    Box("Floor", {0, -1}, {10, 0.5f}, std::nullopt);
    Box("Character", {0, 0}, {1, 2}, BodyType::Static, true);
    Box("Far", {5, 5}, {1, 1}, std::nullopt);
    // The query box spans x -0.5 to 0.5 and y -1 to 1. Seat starts at x = 0.4 and the floor's top
    // is at -0.75, so both are touched only near an edge. The second query, turned, spans y -0.3
    // to 0.7, where unturned it would still reach down to -0.8.
    auto found = Physics::OverlapBoxAll({0, 0}, {1, 2}, 0);
    EXPECT_EQ(Names(found), (std::vector<std::string>{"Seat", "Floor", "Character"}));
    // Turned 90 degrees the box no longer reaches the floor.
    EXPECT_EQ(Names(Physics::OverlapBoxAll({0, 0.2f}, {1, 2}, 90)), (std::vector<std::string>{"Seat", "Character"}));
    std::array<Ref<Collider>, 2> two;
    EXPECT_EQ(Physics::OverlapBox({0, 0}, {1, 2}, 0, two), 2);
}

TEST_F(PhysicsTest, RuntimeSizeAndTriggerChangesApply) {
    Physics::SetGravity({0, 0});
    Object door = Box("Door", {0, 0}, {1, 1}, std::nullopt);
    auto box = door.GetComponent<BoxCollider>();
    EXPECT_FALSE(Physics::ColliderAt({1.2f, 0}));
    // The half width grows from 0.5 to 1.5, which takes in x = 1.2 at once, without a step. The
    // offset of -2 then moves the box to x -3.5 to -0.5, clear of that point.
    box->SetSize({3, 1});
    EXPECT_EQ(Physics::ColliderAt({1.2f, 0}), box);
    box->SetOffset({-2, 0});
    EXPECT_FALSE(Physics::ColliderAt({1.2f, 0}));

    // A solid turned trigger stops blocking and starts reporting.
    box->SetOffset({0, 0});
    Object ball = Box("Ball", {-3, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
    ball.GetComponent<Body>()->SetVelocity({10, 0});
    // Twenty steps at speed 10 cover 4 units, enough to carry the ball from -3 past the origin if
    // nothing blocks it. The door's face at -1.5 stops the ball, of half width 0.25, near -1.75;
    // once the door is a trigger the same push takes it beyond 2.
    Step(20);
    EXPECT_LT(ball.transform().Position().x, -1.0f);
    EXPECT_EQ(Log(ball), std::vector<std::string>{"hit Door"});
    box->SetTrigger(true);
    ball.GetComponent<Body>()->SetVelocity({10, 0});
    Step(20);
    EXPECT_GT(ball.transform().Position().x, 2.0f);
    EXPECT_EQ(Log(ball), (std::vector<std::string>{"hit Door", "leave Door", "enter Door", "exit Door"}));
}

TEST_F(PhysicsTest, ColliderDeepInAHierarchyIsFoundWhereItIs) {
    // Every level moves one unit right, so only the whole chain of ancestors places it.
    Transform parent = Object::Create("level 0").transform();
    for (int depth = 1; depth < 100; ++depth) {
        Object level = Object::Create("level " + std::to_string(depth), parent);
        level.transform().SetLocalPosition({1, 0, 0});
        parent = level.transform();
    }
    // The deepest object adds up 99 offsets and so stands at x = 99. The miss at 63 shows that the
    // box is not placed by only part of the chain.
    parent.object().AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f});
    Step();
    auto found = Physics::ColliderAt({99, 0});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->object(), parent.object());
    EXPECT_FALSE(Physics::ColliderAt({63, 0}));
}

}  // namespace
// A scrolled room carries everything under its root by one offset each frame; what is outside
// the root (a shelf) stays, and what rests or overlaps inside the room notices nothing.
TEST_F(PhysicsTest, ScrollingARoomCarriesItsCollidersAndLeavesTheRestInPlace) {
    Object room = Object::Create("Room");
    for (int i = 0; i < 20; ++i) {
        Object prop = Box("Prop" + std::to_string(i), {static_cast<float>(i) * 2.0f, 3.0f}, {1, 1}, std::nullopt);
        prop.transform().SetParent(room.transform(), true);
    }
    Object floor = Box("Floor", {0, -1}, {40, 1}, std::nullopt);
    floor.transform().SetParent(room.transform(), true);
    Object ball = Box("Ball", {0, 0.5f}, {1, 1}, BodyType::Dynamic);
    ball.transform().SetParent(room.transform(), true);
    Object zone = Box("Zone", {0, 0.5f}, {3, 3}, std::nullopt, true);
    zone.transform().SetParent(room.transform(), true);
    Object shelf = Box("Shelf", {-5, -4}, {1, 1}, std::nullopt);
    Step(60);  // the ball comes to rest on the floor
    float restY = ball.transform().Position().y;
    // Drops the landing and the first overlap, so the logs can only hold what the scrolling
    // causes.
    Log(ball).clear();
    Log(zone).clear();

    float x = 0;
    for (int frame = 0; frame < 40; ++frame) {
        x -= 0.37f;
        room.transform().SetPosition({x, 0});
        Step();
    }
    for (int i = 0; i < 20; ++i) {
        auto hit = Physics::ColliderAt({x + static_cast<float>(i) * 2.0f, 3.0f});
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->object().Name(), "Prop" + std::to_string(i));
    }
    EXPECT_EQ(Physics::ColliderAt({-5, -4})->object(), shelf);
    // The ball is a Dynamic body, yet it must move by the same x as the room, 40 * -0.37 = -14.8
    // in the end, with its resting height unchanged.
    EXPECT_NEAR(ball.transform().Position().x, x, 1e-3f);
    EXPECT_NEAR(ball.transform().Position().y, restY, 1e-3f);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Log(ball).empty()) << Log(ball).front();
    EXPECT_TRUE(Log(zone).empty()) << Log(zone).front();

    // The shelf is still met where it stands, and a room prop no longer where it was.
    EXPECT_FALSE(Physics::ColliderAt({2.0f, 3.0f}) && Physics::ColliderAt({2.0f, 3.0f})->object().Name() == "Prop1");
}

}  // namespace physics_test
