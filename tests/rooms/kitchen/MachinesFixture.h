/*
 * Gives kitchen machine tests a room with a save service, recorded analytics and JSON builders for
 * cups and stackable items. The builders derive component ids from the object id by fixed offsets,
 * so scene data can refer to a part before it exists. Drop carries a loose item to a point and
 * lets it settle, and PuzzleEvents then counts what a machine reported since SetUp.
 */
#pragma once
#include <memory>
#include <string>

#include "engine/device/Analytics.h"
#include "engine/scene/Templates.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "services/analytics/TrackingController.h"
#include "tests/world/PropFixture.h"

// A room with kitchen machines authored as scene data, and loose items to carry into them.
class MachinesTest : public PropRoomTest {
protected:
    // The base room is set up first; analytics are emptied last, so each test counts from zero.
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
        services::TrackingController::IsInitialize = true;
        engine::Analytics::Reset();
    }
    void TearDown() override {
        // The flag is static and would otherwise stay on for tests that follow.
        services::TrackingController::IsInitialize = false;
        PropRoomTest::TearDown();
    }

    // A clean empty cup of kind cupId: item id, its component + 100, the cup part + 150.
    static nlohmann::json Cup(int id, const std::string& name, engine::Vector2 at, int cupId) {
        // With id 10 and cupId 3 the item is "item_cup3", its item component 110 and its cup part
        // 160. Ids of other objects in the room have to keep clear of these.
        auto cup = ItemObject(id, name, at, {{"_typeTags", {13}}, {"_id", "item_cup" + std::to_string(cupId)}});
        cup["components"].push_back({{"type", "Engine.SpriteRenderer"}});
        cup["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.Dishes"}});
        cup["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.ItemCocktailMachine"}, {"id", id + 150}, {"fields", {{"_id", cupId}}}});
        cup["components"].push_back({{"type", "Sandbox.Gameplay.Items.ItemStatusForCharacters"}});
        return cup;
    }
    // The cup templates "MachinesTest/Cup1" to "MachinesTest/Cup5".
    static void AddCupTemplates() {
        for (int cupId = 1; cupId <= 5; ++cupId) {
            auto root = Cup(1, "cup" + std::to_string(cupId), {0, 0}, cupId);
            // A template has no place of its own, so the position that a room item needs is
            // removed.
            root.erase("position");
            engine::Templates::Add("MachinesTest/Cup" + std::to_string(cupId), nlohmann::json{{"root", root}}.dump());
        }
    }
    // The item's stacking point on its top edge: connector object id + 300, component id + 200.
    static nlohmann::json WithConnector(nlohmann::json item, int id) {
        // Relies on ItemObject having put the item component second. For id 1 the connector
        // component is 201 and its object 301.
        item["components"][1]["fields"]["_itemConnector"] = id + 200;
        // Replaces any children the item already had.
        item["children"] = {{{"id", id + 300},
                             {"name", item["name"].get<std::string>() + " top"},
                             {"position", {0, 0.5, 0}},
                             {"components",
                              {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {0.6, 0.3}}}}},
                               {{"type", "Sandbox.Gameplay.Items.ItemConnector"}, {"id", id + 200}}}}}};
        return item;
    }

    void Drop(engine::Ref<objects::Item> item, engine::Vector2 at, float settle = 0.5f) {
        // A fatal check leaves this helper alone, not the calling test, so the test runs on after
        // a missing item.
        ASSERT_TRUE(item);
        Carry(item, at);
        Release(item, {0, 0});
        H().StepSeconds(settle);
    }
    static engine::Vector2 At(engine::Ref<world::Cell> cell) {
        engine::Vector3 p = cell->transform().Position();
        return {p.x, p.y};
    }
    static int PuzzleEvents(const std::string& puzzle) {
        int n = 0;
        for (auto& e : engine::Analytics::Events())
            if (e.name == "puzzle_completed")
                for (auto& p : e.parameters)
                    if (p == engine::AnalyticsParameter{"puzzle", puzzle}) ++n;
        return n;
    }
};
