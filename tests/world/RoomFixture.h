/*
 * Gives room tests a harness, a minimal scene and helpers that turn world positions into finger
 * touches. A room has to be loaded before AddDraggable, RoomX or ScreenOf is used, because they
 * read the level or the main camera that the scene brings. Derived fixtures can also take the JSON
 * from RoomScene and extend it before loading it themselves.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "world/BaseInteractable.h"
#include "world/ClickController.h"
#include "world/DragHandler.h"
#include "world/Level.h"

// A headless room at 2340x1080 (the view is 23.4 x 10.8 world units): a camera, a room of the
// given width with an "Items" child, and objects added by the test.
class RoomTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness_ = std::make_unique<engine::Harness>();
        engine::Screen::SetSize(2340, 1080);
    }
    // Takes the engine down while the members of a derived fixture still exist.
    void TearDown() override { harness_.reset(); }

    engine::Harness& H() { return *harness_; }

    // The order matters to callers that edit the result: the camera is objects[0], the room is
    // objects[1] and Items is the room's children[0]; extra objects follow.
    static nlohmann::json RoomScene(float length, nlohmann::json roomPosition = {0, 0, 0}, nlohmann::json extra = nlohmann::json::array()) {
        nlohmann::json objects = nlohmann::json::array();
        objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                           {"components", {{{"type", "Engine.Camera"}}}}});
        objects.push_back({{"name", "Room"},
                           {"position", roomPosition},
                           {"components", {{{"type", "Sandbox.Gameplay.Level"}, {"fields", {{"_length", length}, {"_idScense", 7}}}}}},
                           {"children", {{{"name", "Items"}}}}});
        for (auto& o : extra) objects.push_back(o);
        return {{"objects", objects}};
    }

    // Loads the room and runs its first frame (the build).
    void LoadRoom(float length = 32, nlohmann::json roomPosition = {0, 0, 0}, nlohmann::json extra = nlohmann::json::array()) {
        // A failed ASSERT returns from this function only, so the calling test carries on unless
        // it checks for the failure itself.
        ASSERT_TRUE(H().LoadSceneFromString(RoomScene(length, roomPosition, extra).dump(), "TestRoom"));
        H().Step();
        ASSERT_TRUE(world::Level::Instance());
        ASSERT_TRUE(world::Level::Instance()->IsBuilt());
    }

    engine::Ref<world::Level> Room() { return world::Level::Instance(); }
    engine::Ref<world::ClickController> Router() { return world::ClickController::Instance(); }

    // A pickable box under the room's item parent.
    engine::Ref<world::BaseInteractable> AddDraggable(const std::string& name, engine::Vector2 at, int layer,
                                                      engine::Vector2 size = {1, 1}) {
        engine::Object o = engine::Object::Create(name, Room()->ItemParent());
        o.transform().SetPosition({at.x, at.y, 0});
        auto box = o.AddComponent<engine::BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        auto interactable = o.AddComponent<world::BaseInteractable>();
        interactable->SetLayer(layer);
        interactable->SetIsInShelf(false);
        // The box was placed outside a frame, so its position is pushed to physics before a touch
        // has to find it.
        engine::Physics::SyncTransforms();
        return interactable;
    }

    // With 2340 pixels for 23.4 units, one unit is 100 pixels. While the camera keeps its starting
    // place over the origin, world (3, 2) gives about (1170 + 300, 540 + 200) = (1470, 740).
    static engine::Vector2 ScreenOf(engine::Vector2 world) {
        engine::Vector3 p = engine::Camera::Main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    static engine::Vector2 ScreenOf(engine::Object o) {
        engine::Vector3 p = o.transform().Position();
        return ScreenOf(engine::Vector2{p.x, p.y});
    }

    // Moves a finger in steps of one frame each.
    void Slide(int finger, engine::Vector2 from, engine::Vector2 to, int steps) {
        // Counts from 1 because the finger is expected to be down at the start point already: 4
        // steps from 0 to 100 send 25, 50, 75 and 100. Lifting the finger is left to the caller.
        for (int i = 1; i <= steps; ++i) {
            float t = static_cast<float>(i) / static_cast<float>(steps);
            H().TouchMove(finger, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            H().Step();
        }
    }

    float RoomX() { return Room()->transform().Position().x; }

private:
    std::unique_ptr<engine::Harness> harness_;
};
