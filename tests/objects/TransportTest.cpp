#include <cmath>
#include <numbers>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "objects/Character.h"
#include "objects/CharacterSave.h"
#include "objects/Transport.h"
#include "objects/Wheel.h"
#include "objects/WheelsUpdater.h"
#include "tests/world/PropFixture.h"
#include "world/Cell.h"

using namespace engine;

namespace {

// A room with a floor, a character "a" and a test vehicle at (-6, 0): a seat cell 1 above its
// origin, two wheels of radius 0.5 and 1, a rolling sound, a seating sound, and a draw order of
// 700 from its height.
class TransportTest : public RoomTest {
protected:
    static nlohmann::json Box(int id, const char* name, Vector2 at, Vector2 size, nlohmann::json components) {
        nlohmann::json list = {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {size.x, size.y}}}}}};
        for (auto& c : components) list.push_back(c);
        return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}}, {"components", list}};
    }

    void LoadVehicleRoom(nlohmann::json transportFields = nlohmann::json::object()) {
        objects::CharacterSave::CharacterDataTable()->clear();
        auto scene = RoomScene(64);
        auto& room = scene["objects"][1];
        auto& fields = room["components"][0]["fields"];
        fields["_floor"] = 101;
        fields["_cells"] = {103};
        fields["_characters"] = {110};
        fields["_charactersStack"] = 105;
        room["children"].push_back(Box(1, "Floor", {0, -3}, {64, 2}, {{{"type", "Sandbox.Gameplay.FloorCollider"}, {"id", 101}}}));
        transportFields["_cells"] = {103};
        nlohmann::json seat = Box(3, "Seat", {0, 1}, {1, 1}, {{{"type", "Sandbox.Gameplay.Cell"}, {"id", 103}, {"fields", {{"_isSitting", true}}}}});
        nlohmann::json wheel1 = {{"name", "Wheel1"}, {"position", {-1, -0.5, 0}},
                                 {"components", {{{"type", "Sandbox.Gameplay.Transport.Wheel"}, {"id", 106}, {"fields", {{"_radius", 0.5}}}}}}};
        nlohmann::json wheel2 = {{"name", "Wheel2"}, {"position", {1, -0.5, 0}},
                                 {"components", {{{"type", "Sandbox.Gameplay.Transport.Wheel"}, {"id", 107}}}}};
        room["children"].push_back(
            {{"name", "Vehicle"},
             {"position", {-6, 0, 0}},
             {"components",
              {{{"type", "Engine.SpriteRenderer"}},
               {{"type", "Sandbox.Gameplay.ObjectLayer"}},
               {{"type", "Engine.AudioSource"}, {"id", 108}, {"fields", {{"clip", "audio/sounds/interface/gate-number"}, {"loop", true}}}},
               {{"type", "Sandbox.Gameplay.Transport.Transport"}, {"id", 104}, {"fields", transportFields}},
               {{"type", "Sandbox.Gameplay.Transport.WheelsUpdater"}, {"fields", {{"_audioSource", 108}, {"_wheels", {106, 107}}}}}}},
             {"children", {seat, wheel1, wheel2}}});
        nlohmann::json character = {{"id", 10}, {"name", "a"}, {"position", {12, -3, 0}},
                                    {"components",
                                     {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 2}}, {"offset", {0, 0.5}}}}},
                                      {{"type", "Engine.Skeleton"}, {"fields", {{"skeletonData", "skeletons/character.json"}}}},
                                      {{"type", "Sandbox.Gameplay.Characters.CharacterTail"}, {"id", 112}, {"fields", {{"_tailTransform", 13}}}},
                                      {{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", 110}, {"fields", {{"_tail", 112}}}}}},
                                    {"children", {{{"name", "Tail"}, {"id", 13}}}}};
        room["children"].push_back({{"id", 5},
                                    {"name", "Characters"},
                                    {"components", {{{"type", "Sandbox.Gameplay.Characters.CharactersStack"}, {"id", 105}}}},
                                    {"children", {character}}});
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "VehicleRoom"));
        H().Step(2);
        ASSERT_TRUE(world::Level::Instance()->IsBuilt());
    }

    static Ref<objects::Character> A() { return Object::Find("a").GetComponent<objects::Character>(); }
    static Ref<objects::Transport> Vehicle() { return Object::Find("Vehicle").GetComponent<objects::Transport>(); }
    static Ref<world::Cell> Seat() { return Object::Find("Seat").GetComponent<world::Cell>(); }
    static float WheelAngle(const char* name) { return Object::Find(name).transform().LocalEulerAngles().z; }
    static Ref<AudioSource> Rolling() { return Object::Find("Vehicle").GetComponents<AudioSource>()[0]; }
    static int Sources() { return static_cast<int>(Object::Find("Vehicle").GetComponents<AudioSource>().size()); }

    void Ride(float settle = 0.5f) {
        auto a = A();
        a->Drag()->OnDown().Invoke(finger_);
        // Off and back onto the seat, so its trigger meets the rider afresh.
        a->transform().SetPosition({12, 2, 0});
        Physics::SyncTransforms();
        H().Step(2);
        auto seat = Seat()->transform().Position();
        a->transform().SetPosition({seat.x, seat.y - 0.8f, 0});
        Physics::SyncTransforms();
        H().Step(2);
        finger_.inertia = {0, 0};
        a->Drag()->OnUp().Invoke(finger_);
        if (settle > 0) H().StepSeconds(settle);
    }

    // Sideways within the room, one frame each.
    void Drive(float dx, int frames) {
        auto t = Object::Find("Vehicle").transform();
        for (int i = 0; i < frames; ++i) {
            auto p = t.LocalPosition();
            t.SetLocalPosition({p.x + dx, p.y, p.z});
            H().Step();
        }
    }

    Finger finger_;
};

// A seated rider is drawn at the vehicle's depth with its tail hidden, goes along with it while
// the wheels turn by the distance covered, and is released with its tail back, its seat open and
// its record out of the vehicle.
TEST_F(TransportTest, ARiderIsSeatedCarriedWithTurningWheelsAndReleased) {
    LoadVehicleRoom({{"_disabledTile", true}});
    Transform tail = Object::Find("Tail").transform();
    auto a = A();
    auto vehicle = Vehicle();
    auto seat = Seat();
    Ride();
    ASSERT_EQ(seat->GetCharacter(), a);
    EXPECT_EQ(vehicle->GetCharacter(), a);
    EXPECT_EQ(a->Layer(), vehicle->ObjectLayer()->SortingOrder());
    EXPECT_EQ(seat->GetLayer(), 700);
    EXPECT_FLOAT_EQ(a->transform().LocalPosition().z, 0);
    EXPECT_FALSE(seat->GetComponent<Collider>()->Enabled());
    EXPECT_FLOAT_EQ(tail.LocalScale().x, 0);

    float riderFromVehicle = a->transform().Position().x - Object::Find("Vehicle").transform().Position().x;
    const float pi = std::numbers::pi_v<float>;
    Drive(pi / 20, 10);  // pi / 2 to the right: half a turn of the small wheel, a quarter of the big one
    EXPECT_NEAR(a->transform().Position().x - Object::Find("Vehicle").transform().Position().x, riderFromVehicle, 1e-4f);
    EXPECT_NEAR(WheelAngle("Wheel1"), 180.0f, 0.05f);
    EXPECT_NEAR(WheelAngle("Wheel2"), 270.0f, 0.05f);
    EXPECT_TRUE(Rolling()->IsPlaying());

    // Scrolling the room moves the room's root: no turn.
    auto room = world::Level::Instance()->transform();
    room.SetPosition({3, 0, 0});
    H().Step(2);
    EXPECT_NEAR(WheelAngle("Wheel2"), 270.0f, 0.05f);

    vehicle->ThrowCharacter();
    EXPECT_FALSE(vehicle->GetCharacter());
    EXPECT_FALSE(seat->GetCharacter());
    EXPECT_TRUE(seat->GetComponent<Collider>()->Enabled());
    EXPECT_EQ(a->transform().Parent(), Object::Find("Characters").transform());
    EXPECT_NE(objects::CharacterSave::GetCharacterData(a->IdForSave).TypeState, objects::TypeSaveStateCharacter::Cell);
    H().StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(tail.LocalScale().x, 1);
    // The vehicle takes a rider again.
    H().Step(2);
    Ride();
    EXPECT_EQ(vehicle->GetCharacter(), a);
    // Thrown from an empty seat: nothing happens.
    vehicle->ThrowCharacter();
    vehicle->ThrowCharacter();
    EXPECT_TRUE(seat->GetComponent<Collider>()->Enabled());
}

// The rolling sound stops 0.3 s after the last moving frame and starts again with the next move;
// a wheel of radius 1 moved by 2 pi turns by exactly one clockwise turn.
TEST_F(TransportTest, TheRollingSoundFollowsTheMovement) {
    LoadVehicleRoom();
    const float pi = std::numbers::pi_v<float>;
    auto wheel = Object::Find("Wheel2").GetComponent<objects::Wheel>();
    float before = WheelAngle("Wheel2");
    wheel->UpdateRotation(pi / 2);
    EXPECT_NEAR(WheelAngle("Wheel2"), std::fmod(before - 90.0f + 360.0f, 360.0f), 0.01f);

    Drive(0.1f, 1);
    EXPECT_TRUE(Rolling()->IsPlaying());
    H().StepSeconds(0.25f);
    EXPECT_TRUE(Rolling()->IsPlaying());
    H().StepSeconds(0.1f);
    EXPECT_FALSE(Rolling()->IsPlaying());
    Drive(-0.1f, 1);
    EXPECT_TRUE(Rolling()->IsPlaying());
}

// Seating sound: one extra source for each seating, gone after the clip; none without the sound.
// An item put on the seat seats nobody and leaves the seat open.
TEST_F(TransportTest, SeatingSoundAndItemsOnTheSeat) {
    LoadVehicleRoom({{"_setUpSound", "audio/sounds/interface/gate-number"}});
    EXPECT_EQ(Sources(), 1);
    Ride(0);
    EXPECT_EQ(Vehicle()->GetCharacter(), A());
    EXPECT_EQ(Sources(), 2);
    H().StepSeconds(0.2f);  // the clip lasts 0.1 s
    EXPECT_EQ(Sources(), 1);

    LoadVehicleRoom();
    Ride();
    EXPECT_EQ(Sources(), 1);

    auto seat = Seat();
    Vehicle()->ThrowCharacter();
    Object item = Object::Create("ball", world::Level::Instance()->ItemParent());
    auto asItem = item.AddComponent<objects::Item>();
    ASSERT_TRUE(seat->CheckItem(asItem));
    seat->SetItem(asItem, false, false);
    EXPECT_FALSE(Vehicle()->GetCharacter());
    EXPECT_TRUE(seat->GetComponent<Collider>()->Enabled());
}

}  // namespace
