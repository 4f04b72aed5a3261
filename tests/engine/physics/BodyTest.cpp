/*
 * Runs bodies through a fixed number of physics steps and compares their motion, contacts and
 * sleep state with values worked out by hand. The expected numbers rest on a step of 0.02 s, so
 * Step(10) is 0.2 s. Forces, velocities and transform changes are set between steps and show their
 * effect once the next Step has run. Tests that measure a push or a steady speed turn gravity off
 * first, so that nothing else moves the body.
 */
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST_F(PhysicsTest, StaticItemSwitchedToDynamicFallsOntoTheFloorBand) {
    // The band's top edge is at -3 + 0.5 = -2.5, and the item's half height of 0.5 puts its
    // resting centre at -2.
    Object floor = Box("FloorBand", {0, -3}, {20, 1}, std::nullopt);
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Static);
    auto body = item.GetComponent<Body>();
    Step(10);
    EXPECT_EQ(item.transform().Position().y, 0.0f);

    body->SetType(BodyType::Dynamic);
    // Falling 2 units takes about 0.64 s, so these 1.2 s leave time to land and settle.
    Step(60);
    EXPECT_NEAR(item.transform().Position().y, -2.0f, 0.02f);  // on the band's top edge
    EXPECT_NEAR(item.transform().Position().x, 0.0f, 1e-4f);
    auto log = item.GetComponent<ContactLog>();
    // This has to be an ASSERT, because the lines below index the first hit.
    ASSERT_EQ(log->events, std::vector<std::string>{"hit FloorBand"});
    // A drop of 2 units ends at about 6.3 units per second. Each side logs its own velocity
    // relative to the other, so the item sees a negative y and the floor the same speed as
    // positive.
    EXPECT_LT(log->hits[0].relativeVelocity.y, -5.0f);  // it came down fast
    EXPECT_NEAR(log->hits[0].normal.y, -1.0f, 1e-3f);   // towards the floor
    EXPECT_EQ(log->hits[0].other->object(), floor);
    EXPECT_EQ(Log(floor), std::vector<std::string>{"hit Item"});
    EXPECT_GT(floor.GetComponent<ContactLog>()->hits[0].relativeVelocity.y, 5.0f);
}

// One row of the force table. The name becomes the suffix of the generated test, so it must be
// unique and made of letters and digits.
struct ForceCase {
    const char* name;
    ForceMode mode;
    int calls;
    BodyType typeAtCall;
    float expectedVelocity;  // after one step, mass 2, force (10, 0) per call
};

class Forces : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, AccumulateAndApplyOnTheNextStep) {
    const ForceCase& c = GetParam();
    Physics::SetGravity({0, 0});
    Object item = Box("Item", {0, 0}, {1, 1}, c.typeAtCall);
    auto body = item.GetComponent<Body>();
    body->SetMass(2);
    for (int i = 0; i < c.calls; ++i) body->AddForce({10, 0}, c.mode);
    // Switching before the step starts keeps what was added (items switch, then push).
    body->SetType(BodyType::Dynamic);
    // AddForce only collects: even an impulse leaves the velocity unchanged until the step.
    EXPECT_EQ(body->Velocity().x, 0.0f);
    Step();
    EXPECT_NEAR(body->Velocity().x, c.expectedVelocity, 1e-4f);
    Step();
    EXPECT_NEAR(body->Velocity().x, c.expectedVelocity, 1e-4f);  // spent after one step
}

// A force acts for the length of the step, so 10 / 2 * 0.02 = 0.1 per call, and two calls add up
// to 0.2. An impulse skips the time factor: 10 / 2 = 5.
INSTANTIATE_TEST_SUITE_P(Physics, Forces,
                         ::testing::Values(ForceCase{"ForceOnce", ForceMode::Force, 1, BodyType::Dynamic, 0.1f},
                                           ForceCase{"ForceTwice", ForceMode::Force, 2, BodyType::Dynamic, 0.2f},
                                           ForceCase{"Impulse", ForceMode::Impulse, 1, BodyType::Dynamic, 5.0f},
                                           ForceCase{"WhileStatic", ForceMode::Force, 1, BodyType::Static, 0.1f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, GravityScaleAndMassIndependentOfSize) {
    // The areas are 0.25 and 9, so a mass derived from size would differ 36 times between these
    // two. The boxes stand far enough apart not to touch as they fall.
    Object light = Box("Small", {0, 0}, {0.5f, 0.5f}, BodyType::Dynamic);
    Object heavy = Box("Large", {5, 0}, {3, 3}, BodyType::Dynamic);
    Object floating = Box("Floating", {10, 0}, {1, 1}, BodyType::Dynamic);
    floating.GetComponent<Body>()->SetGravityScale(0);
    Object fast = Box("Fast", {15, 0}, {1, 1}, BodyType::Dynamic);
    fast.GetComponent<Body>()->SetGravityScale(6);
    Step(10);
    float fall = -light.GetComponent<Body>()->Velocity().y;
    EXPECT_NEAR(fall, 9.81f * 0.2f, 1e-3f);
    EXPECT_NEAR(-heavy.GetComponent<Body>()->Velocity().y, fall, 1e-4f);
    EXPECT_EQ(floating.transform().Position().y, 0.0f);
    EXPECT_NEAR(-fast.GetComponent<Body>()->Velocity().y, 6 * fall, 1e-3f);

    // Same push, same mass: same response whatever the size.
    Physics::SetGravity({0, 0});
    for (Object o : {light, heavy}) {
        auto b = o.GetComponent<Body>();
        // Clears the speed gained while falling, so that the push alone decides the result. An
        // impulse of 1 giving a speed of 1 also shows that both have mass 1.
        b->SetVelocity({0, 0});
        b->AddForce({1, 0}, ForceMode::Impulse);
    }
    Step();
    EXPECT_NEAR(light.GetComponent<Body>()->Velocity().x, 1.0f, 1e-4f);
    EXPECT_NEAR(heavy.GetComponent<Body>()->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, FrozenRotationStaysUpright) {
    Box("Floor", {0, -3}, {20, 1}, std::nullopt);
    Object free = Box("Free", {0.0f, 0}, {1, 1}, BodyType::Dynamic);
    Object frozen = Box("Frozen", {5.0f, 0}, {1, 1}, BodyType::Dynamic);
    frozen.GetComponent<Body>()->SetFreezeRotation(true);
    // The spin is set after the freeze, so the frozen body has to ignore it rather than merely
    // start without one.
    for (Object o : {free, frozen}) o.GetComponent<Body>()->SetAngularVelocity(90);
    Step(20);
    // In 0.4 s the boxes fall about 0.8 and are still clear of the floor, so the tilt comes from
    // the spin and not from a landing.
    EXPECT_GT(std::fabs(free.transform().EulerAngles().z), 1.0f);
    EXPECT_EQ(frozen.transform().EulerAngles().z, 0.0f);
    EXPECT_EQ(frozen.GetComponent<Body>()->AngularVelocity(), 0.0f);
}

TEST_F(PhysicsTest, TransformMovesABodyAndTheBodyMovesItsTransform) {
    Physics::SetGravity({0, 0});
    Object root = Object::Create("Room");
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Dynamic);
    item.transform().SetParent(root.transform());
    item.transform().SetPosition({0, 0, -2});
    auto body = item.GetComponent<Body>();
    body->SetVelocity({1, 0});
    Step(5);
    EXPECT_NEAR(item.transform().Position().x, 0.1f, 1e-4f);
    EXPECT_EQ(item.transform().Position().z, -2.0f);  // depth is the drawing's, kept

    item.transform().SetPosition({3, 4, -2});  // placed by hand: the body jumps there, keeping its speed
    Step();
    // The jump to 3 plus one step at speed 1: 3 + 0.02.
    EXPECT_NEAR(body->Position().x, 3.02f, 1e-4f);
    EXPECT_NEAR(body->Position().y, 4.0f, 1e-4f);

    root.transform().SetPosition({10, 0});  // the room scrolls: everything in it moves along
    Step();
    // The parent's shift carries over to the body and one more step is added: 3.02 + 10 + 0.02 =
    // 13.04.
    EXPECT_NEAR(body->Position().x, 13.04f, 1e-3f);
}

TEST_F(PhysicsTest, SleepAndWake) {
    Physics::SetGravity({0, 0});
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Dynamic);
    auto body = item.GetComponent<Body>();
    body->SetVelocity({1, 0});
    Step();
    EXPECT_FALSE(body->IsAsleep());
    body->Sleep();
    EXPECT_TRUE(body->IsAsleep());
    // Sleep discards the velocity, so waking the body does not resume its old motion.
    EXPECT_EQ(body->Velocity().x, 0.0f);
    body->WakeUp();
    EXPECT_FALSE(body->IsAsleep());

    // Resting bodies fall asleep by themselves.
    Physics::SetGravity({0, -9.81f});
    // The floor's top edge at -0.5 meets the item's lower edge, so there is no fall to wait out.
    // The item was woken above, which makes its later sleep the result of resting.
    Box("Floor", {0, -1}, {20, 1}, std::nullopt);
    Step(100);
    EXPECT_TRUE(body->IsAsleep());
}

TEST_F(PhysicsTest, PropertiesSetBeforeSimulationApplyWhenItStarts) {
    Physics::SetGravity({0, 0});
    Object item = Object::Create("Item");
    // While the object is inactive the body is not simulated, yet it keeps the velocity it is
    // given and reads it back. Activation hands that over: 2 * 0.2 s = 0.4.
    item.SetActive(false);
    auto body = item.AddComponent<Body>();
    body->SetVelocity({2, 0});
    EXPECT_FALSE(body->IsSimulated());
    EXPECT_EQ(body->Velocity().x, 2.0f);
    item.SetActive(true);
    EXPECT_TRUE(body->IsSimulated());
    Step(10);
    EXPECT_NEAR(item.transform().Position().x, 0.4f, 1e-4f);
}

TEST_F(PhysicsTest, HingeHoldsAPendantThatAForceSwings) {
    Object pendant = Box("Pendant", {0, -1}, {0.5f, 0.5f}, BodyType::Dynamic);
    auto hinge = pendant.AddComponent<HingeJoint>();
    hinge->SetAnchor({0, 1});  // pinned to the world at (0, 0)
    Step(50);
    EXPECT_TRUE(hinge->IsConnected());
    EXPECT_NEAR(pendant.transform().Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(pendant.transform().Position().y, -1.0f, 1e-2f);

    pendant.GetComponent<Body>()->AddForce({50, 0});
    Step(5);
    Vector3 p = pendant.transform().Position();
    EXPECT_GT(p.x, 0.01f);
    // Still one unit from the pin at the origin, so the force turned into a swing along the circle
    // instead of pulling the pendant off.
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y), 1.0f, 1e-2f);
    EXPECT_GT(hinge->Angle(), 0.5f);

    // Destroys the joint alone; the pendant and its body stay. A free fall of 1 s covers about 4.9
    // units, far past the -2 checked below.
    Object::Destroy(pendant.GetComponent<HingeJoint>());
    Step(50);
    EXPECT_LT(pendant.transform().Position().y, -2.0f);  // falls once let go
}

}  // namespace
}  // namespace physics_test
