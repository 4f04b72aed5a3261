/*
 * Changes the physics world at awkward moments and checks that contact events still arrive. One
 * handler creates, destroys and switches objects from inside its own callback, another throws, and
 * a last test takes bodies and colliders apart between frames. Scenes are built with Box from the
 * fixture, Step runs the frames that deliver the events, and the logs on the objects are then
 * compared with the expected lines. A further test fixes which object hears a contact when
 * collider and body sit on different objects.
 */
#include <stdexcept>

#include "engine/core/Log.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// On entering, it turns the world over: new bodies, a destroyed one, type switches, a
// disabled collider, a re-parent, and a query.
class Upheaval : public Component, public ContactListener {
public:
    int enters = 0;
    void OnTriggerEnter(const Contact& c) override {
        ++enters;
        Object spawned = Object::Create("Spawned");
        spawned.transform().SetPosition({0, 0});
        spawned.AddComponent<Body>()->SetType(BodyType::Dynamic);
        spawned.AddComponent<BoxCollider>()->SetTrigger(true);
        spawned.AddComponent<ContactLog>();
        if (c.otherObject.Name() == "Victim") Object::Destroy(c.otherObject);
        if (c.otherObject.Name() == "Switcher") {
            c.otherBody->SetType(BodyType::Dynamic);
            c.other->SetTrigger(false);
        }
        if (c.otherObject.Name() == "Hider") c.other->SetEnabled(false);
        if (c.otherObject.Name() == "Mover") c.otherObject.transform().SetParent(object().transform());
        // The first enter already turns the handler's own static body Kinematic, so the remaining
        // enters of that step arrive on a body whose type has changed.
        if (auto body = GetComponent<Body>()) body->SetType(BodyType::Kinematic);
        std::array<Ref<Collider>, 10> found;
        Physics::OverlapPoint({0, 0}, found);
    }
};

TEST_F(PhysicsTest, HandlersMayCreateDestroyAndSwitchBodies) {
    Object cell = Box("Cell", {0, 0}, {4, 4}, BodyType::Static, true);
    auto upheaval = cell.AddComponent<Upheaval>();
    Object victim = Box("Victim", {0.5f, 0}, {1, 1}, BodyType::Kinematic, true);
    Object switcher = Box("Switcher", {-0.5f, 0}, {1, 1}, BodyType::Kinematic, true);
    Object hider = Box("Hider", {0, 0.5f}, {1, 1}, BodyType::Kinematic, true);
    Object mover = Box("Mover", {0, -0.5f}, {1, 1}, BodyType::Kinematic, true);
    Step();
    // Checked after a single step, so it counts just the four boxes placed by the test. The
    // spawned boxes, made during that delivery, are not among them.
    EXPECT_EQ(upheaval->enters, 4);
    Step(30);
    EXPECT_FALSE(victim);
    EXPECT_EQ(switcher.GetComponent<Body>()->Type(), BodyType::Dynamic);
    EXPECT_LT(switcher.transform().Position().y, -0.5f);  // falling now
    EXPECT_TRUE(mover.transform().IsChildOf(cell.transform()));
    // The hider left as soon as it was disabled, within the same delivery.
    std::vector<std::string> withCell;
    // The four boxes overlap one another too, Hider and Victim for instance, so lines about
    // anything but Cell are filtered out.
    for (auto& e : Log(hider))
        if (e.ends_with("Cell")) withCell.push_back(e);
    EXPECT_EQ(withCell, (std::vector<std::string>{"enter Cell", "exit Cell"}));
    auto spawned = Object::FindAll<ContactLog>();
    int alive = 0;
    for (auto& log : spawned)
        if (log->object().Name() == "Spawned") {
            ++alive;
            EXPECT_TRUE(log->object().GetComponent<Body>()->IsSimulated());
        }
    // At least four, not exactly: a spawned box lies inside Cell as well, and its own enter can
    // spawn another.
    EXPECT_GE(alive, 4);
    EXPECT_EQ(cell.GetComponent<Body>()->Type(), BodyType::Kinematic);
}

class Thrower : public Component, public ContactListener {
public:
    void OnTriggerEnter(const Contact&) override { throw std::runtime_error("boom"); }
};

TEST_F(PhysicsTest, AFailingHandlerIsLoggedAndOthersStillHear) {
    LogCapture capture;
    Object cell = Box("Cell", {0, 0}, {2, 2}, std::nullopt, true);
    cell.AddComponent<Thrower>();
    cell.AddComponent<ContactLog>();  // a second log after the thrower
    Object item = Box("Item", {0, 0}, {1, 1}, BodyType::Kinematic, false);
    Step();
    EXPECT_TRUE(capture.ContainsPart("boom"));
    // Box already gave Cell a log ahead of the thrower, so both the log before it and the one
    // after it must hold the event.
    for (auto& log : cell.GetComponents<ContactLog>()) EXPECT_EQ(log->events, std::vector<std::string>{"enter Item"});
    EXPECT_EQ(Log(item), std::vector<std::string>{"enter Cell"});
}

TEST_F(PhysicsTest, BodyObjectHearsItsChildColliders) {
    Object character = Object::Create("Character");
    character.AddComponent<Body>()->SetType(BodyType::Kinematic);
    character.AddComponent<ContactLog>();
    Object extra = Object::Create("ExtraCollider", character.transform());
    extra.AddComponent<BoxCollider>()->SetTrigger(true);
    // A body further down carries its own colliders.
    Object hat = Object::Create("Hat", extra.transform());
    auto hatBody = hat.AddComponent<Body>();
    hatBody->SetType(BodyType::Kinematic);
    hat.transform().SetLocalPosition({5, 5});  // clear of the others: it is a body of its own
    auto hatBox = hat.AddComponent<BoxCollider>();
    Object cell = Box("Cell", {0, 0}, {2, 2}, std::nullopt);
    Step();
    // Character has no collider of its own; it hears Cell through the child's collider, which
    // belongs to its body. Cell in turn is told the object holding the collider, ExtraCollider,
    // not the one holding the body.
    EXPECT_EQ(Log(character), std::vector<std::string>{"enter Cell"});
    auto seen = cell.GetComponent<ContactLog>();
    EXPECT_EQ(seen->events, std::vector<std::string>{"enter ExtraCollider"});
    EXPECT_EQ(extra.GetComponent<BoxCollider>()->AttachedBody(), character.GetComponent<Body>());
    EXPECT_EQ(hatBox->AttachedBody(), hatBody);
}

TEST_F(PhysicsTest, ComponentsAndBodiesDestroyedMidContactAreSafe) {
    // Bodies and colliders go in every order while contacts are open.
    Object floor = Box("Floor", {0, -1}, {10, 1}, std::nullopt);
    std::vector<Object> items;
    // Centres run from x = -3 to 2, and with the floor's top at -0.5 the 1 by 1 boxes rest at y =
    // 0, inside Cell as well, so the items have open contacts when they are taken apart.
    for (int i = 0; i < 6; ++i) items.push_back(Box("Item", {static_cast<float>(i) - 3, 0}, {1, 1}, BodyType::Dynamic));
    Box("Cell", {0, 0}, {10, 3}, std::nullopt, true);
    Step(30);
    Object::Destroy(items[0].GetComponent<Body>());
    Object::Destroy(items[1].GetComponent<BoxCollider>());
    items[2].GetComponent<Body>()->SetEnabled(false);
    items[3].SetActive(false);
    Object::Destroy(items[4]);
    Object::Destroy(floor);
    Step(30);
    EXPECT_LT(items[5].transform().Position().y, -1.0f);  // woken and falling: the floor is gone
    EXPECT_TRUE(items[0].GetComponent<BoxCollider>()->HasShape());  // static now
    EXPECT_EQ(items[0].GetComponent<BoxCollider>()->AttachedBody(), nullptr);
    items[3].SetActive(true);
    items[2].GetComponent<Body>()->SetEnabled(true);
    Step(5);
    EXPECT_EQ(items[2].GetComponent<BoxCollider>()->AttachedBody(), items[2].GetComponent<Body>());
    // Resets while contacts are live and Object handles are still held in items.
    Engine::Reset();
}

}  // namespace
}  // namespace physics_test
