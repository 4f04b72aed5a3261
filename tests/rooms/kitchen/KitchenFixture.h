#pragma once
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/device/Analytics.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/ItemGenerator.h"
#include "services/analytics/TrackingController.h"
#include "tests/world/PropFixture.h"

// A kitchen prop whose cells a test hands it, as the scene would.
template <typename Prop>
struct Wired : Prop {
    void SetCells(std::vector<engine::Ref<world::Cell>> cells) { this->_cells = std::move(cells); }
};

// A room with an event system that sends taps to the props, and analytics that record.
class KitchenPropTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
    }
    void TearDown() override {
        services::TrackingController::IsInitialize = false;
        PropRoomTest::TearDown();
    }

    // Cells (children of "Prop") and room items; the analytics are recorded from here on.
    void LoadKitchenRoom(nlohmann::json cells, nlohmann::json items = nlohmann::json::array()) {
        nlohmann::json events = nlohmann::json::array();
        events.push_back({{"name", "EventSystem"},
                          {"components", {{{"type", "Engine.UI.EventSystem"}}, {{"type", "Engine.UI.PhysicsRaycaster"}}}}});
        LoadPropRoom(cells, items, false, events);
        services::TrackingController::IsInitialize = true;
        engine::Analytics::Reset();
        engine::Audio::ClearPlayLog();
    }

    // A prop object with a sound source and a generator slot.
    static engine::Object PropObject(const std::string& name, engine::Vector2 at) {
        engine::Object o = engine::Object::Create(name);
        o.transform().SetPosition({at.x, at.y, 0});
        o.AddComponent<engine::AudioSource>();
        o.AddComponent<objects::ItemGenerator>();
        return o;
    }

    // Drops the item into the cell and lets the cell take it.
    void Drop(engine::Ref<objects::Item> item, const std::string& cell) {
        ASSERT_TRUE(item);
        engine::Vector3 at = CellNamed(cell)->transform().Position();
        Carry(item, {at.x, at.y});
        Release(item, {0, 0});
        H().Step();
    }

    static std::vector<std::string> PuzzleEvents() {
        std::vector<std::string> puzzles;
        for (auto& event : engine::Analytics::Events()) {
            if (event.name != "puzzle_completed") continue;
            for (auto& parameter : event.parameters)
                if (parameter.name == "puzzle") puzzles.push_back(std::get<std::string>(parameter.value));
        }
        return puzzles;
    }
    static bool HasSceneAndRoom() {
        for (auto& event : engine::Analytics::Events())
            if (event.name == "puzzle_completed")
                return event.parameters.size() == 3 && event.parameters[0].name == "scene" && event.parameters[1].name == "room";
        return false;
    }
    static int Plays(const std::string& clipPath) {
        int count = 0;
        std::string name = clipPath.substr(clipPath.find_last_of('/') + 1);
        for (auto& record : engine::Audio::PlayLog())
            if (record.clip == name) ++count;
        return count;
    }
};
