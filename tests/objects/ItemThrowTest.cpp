#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Body.h"
#include "frame/services/AllServices.h"
#include "objects/Character.h"
#include "frame/services/SaveService.h"
#include "objects/ItemDinamic.h"
#include "objects/ItemFallSound.h"
#include "objects/ItemSounds.h"
#include "tests/world/PropFixture.h"
#include "world/ObjectLayer.h"
#include "world/SolidFloor.h"
#include "world/SolidFloorsController.h"

using namespace engine;

namespace {

// The floor band of the test room: world heights -5.4 to -2.4, as in the rooms.
constexpr float kBandTop = -2.4f, kBandBottom = -5.4f;

class ItemThrowTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
    }

    static nlohmann::json Band() {
        return {{"name", "Floor"}, {"tag", "Floor"}, {"position", {0, (kBandTop + kBandBottom) / 2, 0}},
                {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"size", {60, kBandTop - kBandBottom}}, {"isTrigger", true}}}},
                                {{"type", "Sandbox.Gameplay.FloorCollider"}}}}};
    }
    // A room over the band with the given items and no cells.
    void LoadBandRoom(nlohmann::json items, bool keepSaves = false) {
        LoadPropRoom(nlohmann::json::array(), std::move(items), keepSaves, {Band()});
    }

    static Ref<objects::ItemDinamic> Flight(Ref<objects::Item> item) { return item->GetItemDinamic(); }
    static Ref<Body> BodyOf(Ref<objects::Item> item) { return item->GetComponent<Body>(); }
    static Ref<world::SolidFloorsController> Pool() { return world::SolidFloorsController::Instance(); }

    // Steps frame by frame until the item is no longer flying, at most the given seconds.
    void StepUntilAtRest(Ref<objects::Item> item, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && item->GetTypeObjectStatus() == objects::TypeObjectStatus::Dinamic; ++frame)
            H().Step();
    }
    void StepUntilContacts(Ref<objects::Item> item, int contacts) {
        for (int frame = 0; frame < 300 && Flight(item)->ContactCount() < contacts; ++frame) H().Step();
        ASSERT_GE(Flight(item)->ContactCount(), contacts);
    }
};

// A throw and a drop from above the band both fly onto a temporary floor inside it, come to rest
// there with the floor record of the resting place, give the floor back, and come back to that
// place when the room is entered again.
TEST_F(ItemThrowTest, AThrowOrADropLandsInTheBandAndRestsWithItsFloorRecord) {
    for (Vector2 inertia : {Vector2{0.3f, 0.2f}, Vector2{0, 0}}) {
        SCOPED_TRACE(inertia.x);
        LoadBandRoom({ItemObject(1, "item", {4, 2})});
        auto item = ItemNamed("item");
        Carry(item, {0, 1});
        Release(item, inertia);
        ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
        auto floor = Flight(item)->CurrentSolidFloor();
        ASSERT_TRUE(floor);
        float landing = Flight(item)->LandingHeight();
        EXPECT_GE(landing, kBandBottom);
        EXPECT_LE(landing, kBandTop);
        // Drawn for the whole flight at the depth where it lands.
        EXPECT_EQ(item->Layer(), world::ObjectLayer::OrderFromHeight(landing, 1));
        EXPECT_EQ(world::Level::Instance()->GetActiveItemsCount(), 1);

        // Pushed again in flight: the same floor, the contacts counted afresh.
        H().Step(3);
        Flight(item)->StartDinamic({0, 0}, true);
        EXPECT_EQ(Flight(item)->CurrentSolidFloor(), floor);
        EXPECT_EQ(Pool()->PooledCount(), 0u);

        StepUntilAtRest(item, 6);
        ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
        Vector3 rest = item->transform().LocalPosition();
        EXPECT_NEAR(item->transform().Position().y, landing, 0.05f);
        EXPECT_EQ(Pool()->PooledCount(), 1u);
        EXPECT_FALSE(floor->object().ActiveSelf());
        EXPECT_EQ(world::Level::Instance()->GetActiveItemsCount(), 0);
        const objects::ItemData& record = item->GetItemSave()->GetItemData();
        EXPECT_EQ(record.TypeState, objects::TypeSaveState::Floor);
        EXPECT_EQ(record.LocalPosition, rest);

        LoadBandRoom({ItemObject(1, "item", {4, 2})}, true);
        EXPECT_EQ(ItemNamed("item")->transform().LocalPosition(), rest);
    }
}

// Falling faster than 5 units a second bounces up with half that speed; exactly 5 does not.
TEST_F(ItemThrowTest, OnlyAFallFasterThanFiveBounces) {
    struct Row {
        float fall, after;
    };
    for (Row row : {Row{5.0f, 0.0f}, Row{5.1f, 2.55f}}) {
        SCOPED_TRACE(row.fall);
        LoadBandRoom({ItemObject(1, "item", {4, 2})});
        auto item = ItemNamed("item");
        Carry(item, {0, 1});
        Release(item, {0, 0});
        BodyOf(item)->SetGravityScale(0);
        BodyOf(item)->SetVelocity({0, -row.fall});
        StepUntilContacts(item, 1);
        EXPECT_NEAR(BodyOf(item)->Velocity().y, row.after, 1e-4f);
    }
}

// Settling waits for the speed to reach 0: a body going (-2, 2) still moves, although its
// components add up to 0. The record written is the one of the resting place, not of the
// first touch of the floor.
TEST_F(ItemThrowTest, SettlingLooksAtTheSpeedAndTheRestWritesTheRecord) {
    LoadBandRoom({ItemObject(1, "item", {4, 2})});
    auto item = ItemNamed("item");
    Carry(item, {0, 1});
    Release(item, {0, 0});
    BodyOf(item)->SetGravityScale(0);
    BodyOf(item)->SetVelocity({0, -6});
    StepUntilContacts(item, 1);
    ASSERT_TRUE(Flight(item)->IsSettling());
    Vector3 touch = item->GetItemSave()->GetItemData().LocalPosition;
    BodyOf(item)->SetVelocity({-2, 2});
    H().Step(20);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    BodyOf(item)->SetVelocity({0, 0});
    H().Step(3);
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    Vector3 rest = item->transform().LocalPosition();
    EXPECT_LT(rest.x, touch.x - 0.3f);
    EXPECT_EQ(item->GetItemSave()->GetItemData().LocalPosition, rest);
    EXPECT_EQ(Pool()->PooledCount(), 1u);
}

// The top of a bounce, where the item hangs still for an instant, is no rest: it comes down
// and rests on its floor.
TEST_F(ItemThrowTest, TheTopOfABounceIsNoRest) {
    LoadBandRoom({ItemObject(1, "item", {4, 2})});
    auto item = ItemNamed("item");
    Carry(item, {0, 1});
    Release(item, {0, 0});
    StepUntilContacts(item, 1);
    ASSERT_GT(BodyOf(item)->Velocity().y, 0);
    H().Step(3);
    BodyOf(item)->SetVelocity({0, 0});
    StepUntilAtRest(item, 6);
    EXPECT_NEAR(item->transform().Position().y, Flight(item)->LandingHeight(), 0.05f);
}

// A touch of its floor reported while the body already moves up still starts the settling: the
// contact may never break again, and the flight must end when the item stops.
TEST_F(ItemThrowTest, AFloorContactWhileMovingUpStillEndsTheFlight) {
    LoadBandRoom({ItemObject(1, "item", {4, 2})});
    auto item = ItemNamed("item");
    Carry(item, {0, 1});
    Release(item, {0, 0});
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    BodyOf(item)->SetVelocity({0, 1e-4f});
    Collision touch;
    touch.otherObject = Flight(item)->CurrentSolidFloor()->object();
    Flight(item)->OnCollisionEnter(touch);
    EXPECT_TRUE(Flight(item)->IsSettling());
    // No bounce on the way up.
    EXPECT_NEAR(BodyOf(item)->Velocity().y, 1e-4f, 1e-6f);
    StepUntilAtRest(item, 6);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
}

// An item pushed out of its cell by another is not put back there by its record when the room
// is entered again before it has landed: the cell goes to the item that took it.
TEST_F(ItemThrowTest, AnItemPushedOutOfItsCellDoesNotClaimItOnReEntry) {
    auto enter = [this](bool keepSaves) {
        LoadPropRoom({CellObject(10, "cell", {0, 0})}, {ItemObject(1, "taker", {-4, 2}), ItemObject(2, "pushed", {4, 2})}, keepSaves,
                     {Band()});
    };
    enter(false);
    Carry(ItemNamed("pushed"), {0, 0});
    Release(ItemNamed("pushed"), {0, 0});
    H().Step(30);
    ASSERT_EQ(CellNamed("cell")->GetItem(), ItemNamed("pushed"));
    Carry(ItemNamed("taker"), {0, 0});
    Release(ItemNamed("taker"), {0, 0});
    H().Step(2);
    ASSERT_EQ(ItemNamed("pushed")->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    EXPECT_NE(ItemNamed("pushed")->GetItemSave()->GetItemData().TypeState, objects::TypeSaveState::Cell);

    enter(true);
    H().Step(3);
    EXPECT_EQ(CellNamed("cell")->GetItem(), ItemNamed("taker"));
    EXPECT_FALSE(ItemNamed("pushed")->GetCell());
}

// A nudge stops at the room's side wall: an item shoved into it would be out of reach.
TEST_F(ItemThrowTest, ANudgeStopsAtTheRoomsSideWall) {
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        LoadBandRoom({ItemObject(1, "item", {side * 15.2f, -4})});
        auto item = ItemNamed("item");
        const float half = item->GetComponent<Collider>()->GetBounds().extents.x;
        item->MoveAside({side * 16.2f, -4, 0}, 0.3f);
        H().StepSeconds(1);
        float x = item->transform().Position().x - Room()->transform().Position().x;
        EXPECT_NEAR(x, side * (Room()->Length() - half), 0.05f);
    }
}

// A nudge is a move in the room: the room scrolling on meanwhile takes the item along.
TEST_F(ItemThrowTest, ANudgeKeepsToTheRoomWhileItScrolls) {
    LoadBandRoom({ItemObject(1, "item", {0, -4})});
    auto item = ItemNamed("item");
    item->MoveAside({1, -4, 0}, 0.3f);
    H().StepSeconds(0.1f);
    Room()->transform().SetPosition({-3, 0, 0});
    H().StepSeconds(1);
    EXPECT_NEAR(item->transform().Position().x - Room()->transform().Position().x, 1.0f, 0.05f);
}

// A flight that stops on something else than its floor (here a ledge above the band; in play
// another flying item) settles there instead of waiting for ever.
TEST_F(ItemThrowTest, AFlightThatStopsOnSomethingElseSettlesThere) {
    nlohmann::json ledge = {{"name", "Ledge"},
                            {"position", {4, -1, 0}},
                            {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"size", {4, 0.5}}}}}}}};
    LoadPropRoom(nlohmann::json::array(), {ItemObject(1, "item", {4, 2})}, false, {Band(), ledge});
    auto item = ItemNamed("item");
    Carry(item, {4, 1});
    Release(item, {0, 0});
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    StepUntilAtRest(item, 6);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    EXPECT_NEAR(item->transform().Position().y, -0.25f, 0.05f);
    EXPECT_EQ(Pool()->PooledCount(), 1u);
}

// The sixth contact of a flight ends it where the item is, even while it still moves.
TEST_F(ItemThrowTest, TheSixthContactEndsTheFlightWhereItIs) {
    LoadBandRoom({ItemObject(1, "item", {4, 2})});
    auto item = ItemNamed("item");
    Carry(item, {0, 1});
    Release(item, {0, 0});
    BodyOf(item)->SetGravityScale(0);
    BodyOf(item)->SetVelocity({3, -1});
    Object wall = Object::Create("wall");
    Collision touch;
    touch.otherObject = wall;
    for (int contact = 1; contact <= 6; ++contact) {
        ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic) << contact;
        Flight(item)->OnCollisionEnter(touch);
    }
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    EXPECT_FALSE(Flight(item)->IsFlying());
    EXPECT_EQ(Pool()->PooledCount(), 1u);
    EXPECT_EQ(item->GetItemSave()->GetItemData().LocalPosition, item->transform().LocalPosition());
}

// A landed item pushes a free neighbour lying closer than half a unit one unit aside and drops
// it there; one half a unit away, or one in a finger, stays where it is.
TEST_F(ItemThrowTest, ALandingNudgesAFreeNeighbourCloserThanHalfAUnit) {
    struct Row {
        float gap;
        bool held;
        float expected;
    };
    for (Row row : {Row{0.3f, false, 1.3f}, Row{0.5f, false, 0.5f}, Row{0.3f, true, 0.3f}}) {
        SCOPED_TRACE(std::to_string(row.gap) + (row.held ? " held" : ""));
        LoadBandRoom({ItemObject(1, "landing", {-6, 2}), ItemObject(2, "neighbour", {row.gap, -3})});
        auto landing = ItemNamed("landing");
        auto neighbour = ItemNamed("neighbour");
        Finger other;
        if (row.held) neighbour->Drag()->OnDown().Invoke(other);
        Carry(landing, {0, -3});
        Release(landing, {0, 0});
        H().StepSeconds(2);
        EXPECT_EQ(landing->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
        EXPECT_NEAR(neighbour->transform().Position().x, row.expected, 1e-3f);
        EXPECT_NEAR(neighbour->transform().Position().y, -3, 0.05f);
        EXPECT_EQ(neighbour->GetTypeObjectStatus(), row.held ? objects::TypeObjectStatus::Drag : objects::TypeObjectStatus::Static);
    }
}

// A landed item low on the floor at the feet of a character standing over it moves one unit
// away from the character and drops there, instead of pushing its neighbours.
TEST_F(ItemThrowTest, AnItemLandingAtACharactersFeetMovesAwayFromIt) {
    LoadBandRoom({ItemObject(1, "item", {-6, 2}), ItemObject(2, "neighbour", {0.3f, -5})});
    auto item = ItemNamed("item");
    Carry(item, {0, -5});
    Release(item, {0, 0});
    // It walked up after the drop, or the item would have gone into its hand.
    Object o = Object::Create("character");
    o.transform().SetPosition({0.2f, -4.5f, 0});
    o.AddComponent<BoxCollider>()->SetTrigger(true);
    o.AddComponent<objects::Character>();
    H().StepSeconds(2);
    EXPECT_NEAR(item->transform().Position().x, -1, 1e-3f);
    EXPECT_NEAR(item->transform().Position().y, -5, 0.05f);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    EXPECT_NEAR(ItemNamed("neighbour")->transform().Position().x, 0.3f, 1e-3f);
}

// Released where no floor band lies below, the item rests where it is, at once, and records it.
TEST_F(ItemThrowTest, WithNoBandBelowTheItemRestsWhereItWasLetGo) {
    LoadBandRoom({ItemObject(1, "item", {4, 2})});
    auto item = ItemNamed("item");
    Carry(item, {0, -5.6f});
    Release(item, {0.6f, 0.6f});
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    EXPECT_FALSE(Flight(item)->IsFlying());
    EXPECT_EQ(world::Level::Instance()->GetActiveItemsCount(), 0);
    H().StepSeconds(1);
    EXPECT_EQ(item->transform().Position(), (Vector3{0, -5.6f, 0}));
    EXPECT_EQ(item->GetItemSave()->GetItemData().TypeState, objects::TypeSaveState::Floor);
    EXPECT_EQ(item->GetItemSave()->GetItemData().LocalPosition, item->transform().LocalPosition());
}

// A draggable that is no item flies the same way: it lands on the band, saves nothing, and
// still nudges a free item lying beside the place where it lands.
TEST_F(ItemThrowTest, ADraggableWithoutItemFliesAndNudgesToo) {
    LoadBandRoom({ItemObject(1, "neighbour", {0.3f, -3})});
    Object chair = Object::Create("chair", world::Level::Instance()->ItemParent());
    chair.transform().SetPosition({0, 1, 0});
    auto box = chair.AddComponent<BoxCollider>();
    auto body = chair.AddComponent<Body>();
    body->SetFreezeRotation(true);
    auto status = std::make_shared<objects::ItemStatus>(body, box);
    status->Switch(objects::TypeObjectStatus::Drag);
    auto flight = chair.AddComponent<objects::ItemDinamic>();
    flight->Initialize(status, {}, body, nullptr, {});
    flight->StartDinamic({0, 0}, true);
    ASSERT_EQ(status->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    // Lands beside the neighbour, at its height.
    flight->CurrentSolidFloor()->transform().SetPosition({0, -3.6f, 0});
    for (int frame = 0; frame < 360 && status->GetTypeObjectStatus() == objects::TypeObjectStatus::Dinamic; ++frame) H().Step();
    EXPECT_EQ(status->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    H().StepSeconds(1);
    EXPECT_NEAR(ItemNamed("neighbour")->transform().Position().x, 1.3f, 1e-3f);
    EXPECT_EQ(Pool()->PooledCount(), 1u);
}

// A finger that takes a flying item ends the flight: the floor goes back, the item stays in the
// finger, and a nudge under way when it is picked up neither moves it nor throws it out.
TEST_F(ItemThrowTest, PickingUpAMovingItemEndsItsFlightOrNudge) {
    LoadBandRoom({ItemObject(1, "item", {4, 2}), ItemObject(2, "neighbour", {0.3f, -3})});
    auto item = ItemNamed("item");
    Carry(item, {0, 1});
    Release(item, {0.3f, 0.4f});
    H().Step(10);
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    item->Drag()->OnDown().Invoke(finger_);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);
    EXPECT_FALSE(Flight(item)->IsFlying());
    EXPECT_EQ(Pool()->PooledCount(), 1u);
    Vector3 held = item->transform().Position();
    H().StepSeconds(2);
    EXPECT_EQ(item->transform().Position(), held);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);

    // A real finger on the screen catches it in flight too.
    Release(item, {0.3f, 0.4f});
    H().Step(10);
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    H().TouchDown(1, ScreenOf(item->object()));
    H().Step(2);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);
    EXPECT_FALSE(Flight(item)->IsFlying());
    H().TouchUp(1, ScreenOf(item->object()));
    H().Step(2);
    item->Drag()->OnDown().Invoke(finger_);

    // Dropped beside the neighbour, which starts sliding aside and is picked up on the way.
    item->transform().SetPosition({0, -3, 0});
    Release(item, {0, 0});
    auto neighbour = ItemNamed("neighbour");
    int thrown = 0;
    neighbour->OnThrowAway().Add([&] { ++thrown; });
    for (int frame = 0; frame < 60 && neighbour->transform().Position().x < 0.6f; ++frame) H().Step();
    Finger other;
    neighbour->Drag()->OnDown().Invoke(other);
    Vector3 picked = neighbour->transform().Position();
    EXPECT_GT(picked.x, 0.6f);
    EXPECT_LT(picked.x, 1.3f);
    H().StepSeconds(1);
    EXPECT_EQ(neighbour->transform().Position(), picked);
    EXPECT_EQ(thrown, 0);
    EXPECT_EQ(neighbour->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);
}

// A prop that puts a flying item into a cell ends the flight: the item stays in the cell.
TEST_F(ItemThrowTest, ACellThatTakesAFlyingItemEndsItsFlight) {
    LoadPropRoom({CellObject(1, "cell", {-4, 2})}, {ItemObject(2, "item", {4, 2})}, false, {Band()});
    auto item = ItemNamed("item");
    auto cell = CellNamed("cell");
    Carry(item, {0, 1});
    Release(item, {0.3f, 0.4f});
    H().Step(5);
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    ASSERT_TRUE(cell->CheckItem(item));
    cell->SetItem(item, false, false);
    H().StepSeconds(2);
    EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    EXPECT_EQ(item->transform().Parent(), cell->transform());
    EXPECT_EQ(item->transform().LocalPosition(), (Vector3{0, 0, 0}));
    EXPECT_EQ(cell->GetItem(), item);
    EXPECT_EQ(Pool()->PooledCount(), 1u);
}

// A flight that outlasts the temporary floor's 10 s keeps its floor until it ends, and the
// floor goes back to the pool once.
TEST_F(ItemThrowTest, ALongFlightKeepsItsFloor) {
    LoadBandRoom({ItemObject(1, "item", {4, 2})});
    auto item = ItemNamed("item");
    Carry(item, {0, 1});
    Release(item, {0, 0});
    auto floor = Flight(item)->CurrentSolidFloor();
    BodyOf(item)->SetGravityScale(0);
    BodyOf(item)->SetVelocity({0, 0.01f});
    H().StepSeconds(12);
    ASSERT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Dinamic);
    EXPECT_TRUE(floor->object().ActiveSelf());
    EXPECT_EQ(Flight(item)->CurrentSolidFloor(), floor);
    item->Drag()->OnDown().Invoke(finger_);
    floor->ResetTimer();
    Pool()->ReturnSolidFloor(floor);
    EXPECT_EQ(Pool()->PooledCount(), 1u);
}

// The bounce clips go in order and stay on the last; the grab, throw and drop clips play on
// pick-up and release.
TEST_F(ItemThrowTest, TheItemsClipsFollowItsFlight) {
    for (const char* name : {"grab", "throw", "drop", "b1", "b2", "b3", "b4"})
        Assets::Add<AudioClip>(std::string("test/") + name, AudioClip::Tone(name, 0.1f));
    nlohmann::json item = ItemObject(1, "item", {4, 2});
    item["components"].push_back({{"type", "Engine.AudioSource"}});
    item["components"].push_back({{"type", "Sandbox.Gameplay.Items.ItemFallSound"}, {"id", 150},
                                  {"fields", {{"_sounds", {"test/b1", "test/b2", "test/b3", "test/b4"}}}}});
    item["components"].push_back({{"type", "Sandbox.Gameplay.Items.ItemSounds"},
                                  {"fields", {{"_fallSound", 150}, {"_grab", "test/grab"}, {"_throw", "test/throw"}, {"_drop", "test/drop"}}}});
    LoadBandRoom({item});
    auto thing = ItemNamed("item");
    auto names = [] {
        std::vector<std::string> played;
        for (const auto& record : Audio::PlayLog()) played.push_back(record.clip);
        Audio::ClearPlayLog();
        return played;
    };
    Audio::ClearPlayLog();
    Carry(thing, {0, 3});
    Release(thing, {0.6f, 0});
    StepUntilAtRest(thing, 6);
    std::vector<std::string> expected = {"grab", "throw"};
    int contacts = Flight(thing)->ContactCount();
    EXPECT_GE(contacts, 2);
    for (int id = 0; id < contacts; ++id) expected.push_back("b" + std::to_string(std::min(id, 3) + 1));
    EXPECT_EQ(names(), expected);

    auto fall = thing->GetComponent<objects::ItemFallSound>();
    for (int id = 0; id < 6; ++id) fall->Play(id);
    EXPECT_EQ(names(), (std::vector<std::string>{"b1", "b2", "b3", "b4", "b4", "b4"}));
    Carry(thing, {0, 1});
    Release(thing, {0, 0});
    EXPECT_EQ(names(), (std::vector<std::string>{"grab", "drop"}));
}

}  // namespace
