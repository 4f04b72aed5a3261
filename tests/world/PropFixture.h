#pragma once
#include <string>
#include <vector>

#include "RoomFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "world/Cell.h"
#include "world/EventObject.h"

// A prop of no room that writes down what its cells tell it, in order.
struct TestProp : world::EventObject {
    std::vector<std::string> calls;
    int completions = 0;

    void SetCells(std::vector<engine::Ref<world::Cell>> cells) { _cells = std::move(cells); }

    void Initialize() override { calls.push_back("Initialize"); }
    void EnterObject(engine::Ref<world::Cell> cell) override { calls.push_back("Enter " + Name(cell)); }
    void ExitObject(engine::Ref<world::Cell> cell) override { calls.push_back("Exit " + Name(cell)); }
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override {
        calls.push_back("Set " + Name(cell) + (isTrueItem ? " true" : " false") + (isStart ? " start" : ""));
    }
    void ClearCell(engine::Ref<world::Cell> cell) override { calls.push_back("Clear " + Name(cell)); }
    void EventComlete() override {
        ++completions;
        calls.push_back("Complete");
    }
    static std::string Name(engine::Ref<world::Cell> cell) { return cell ? cell->object().Name() : "none"; }
};

// Stands in for the finger's drag handler: the release reads only the last step's movement.
struct Finger : world::ICustomDragHandler {
    engine::Vector2 inertia;
    DragEvent events[6];
    DragEvent& OnDown() override { return events[0]; }
    DragEvent& DragStarted() override { return events[1]; }
    DragEvent& DragInProcess() override { return events[2]; }
    DragEvent& OnUp() override { return events[3]; }
    DragEvent& DragEnded() override { return events[4]; }
    DragEvent& OnClick() override { return events[5]; }
    bool CanMoveOverShelf() const override { return true; }
    void SetCanMoveOverShelf(bool) override {}
    bool DragBehaviour() const override { return true; }
    void SetDragBehaviour(bool) override {}
    int CurrentTouchId() const override { return 0; }
    engine::Vector2 LastInertia() const override { return inertia; }
    void DragBegin(int, bool) override {}
    void Drag() override {}
    void DragEnd(int, bool) override {}
    void Click() override {}
    void SetClickPosition(engine::Vector2) override {}
};

// A room with cells and items authored as scene data, and a test prop over the cells.
class PropRoomTest : public RoomTest {
protected:
    // A cell object at a point, its trigger one unit wide, with the cell's own fields.
    static nlohmann::json CellObject(int id, const std::string& name, engine::Vector2 at, nlohmann::json fields = nlohmann::json::object()) {
        return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}},
                {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                                {{"type", "Sandbox.Gameplay.Cell"}, {"id", id + 100}, {"fields", fields}}}}};
    }
    // An item one unit wide with its kind as fields; its size defaults to 1 x 1.
    static nlohmann::json ItemObject(int id, const std::string& name, engine::Vector2 at, nlohmann::json fields = nlohmann::json::object()) {
        if (!fields.contains("_size")) fields["_size"] = {1, 1};
        return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}},
                {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                                {{"type", "Sandbox.Gameplay.Items.Item"}, {"id", id + 100}, {"fields", fields}}}}};
    }

    // Loads a room whose item parent holds the items and whose other children are the cells;
    // the room lists both, as a room scene does. The prop is added over the cells, in order, and
    // starts one frame after the room's build.
    // Other objects of the scene go beside the prop. Unless told to keep them, the item records of earlier loads are forgotten first.
    void LoadPropRoom(nlohmann::json cells, nlohmann::json items, bool keepSaves = false,
                      nlohmann::json others = nlohmann::json::array()) {
        if (!keepSaves) objects::ItemSave::ItemDataTable()->clear();
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        nlohmann::json itemIds = nlohmann::json::array(), cellIds = nlohmann::json::array();
        for (auto& item : items) itemIds.push_back(item["id"].get<int>() + 100);
        for (auto& cell : cells) cellIds.push_back(cell["id"].get<int>() + 100);
        room["components"][0]["fields"]["_items"] = itemIds;
        room["components"][0]["fields"]["_cells"] = cellIds;
        room["children"][0]["children"] = items;
        nlohmann::json propObject = {{"name", "Prop"}, {"children", cells}};
        scene["objects"].push_back(propObject);
        for (auto& other : others) scene["objects"].push_back(other);
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "PropRoom"));
        // The room builds in this frame, and the scene before it is gone at its end.
        H().Step();
        BeforePropStarts();
        engine::Object prop = engine::Object::Find("Prop");
        ASSERT_TRUE(prop);
        prop_ = prop.AddComponent<TestProp>();
        std::vector<engine::Ref<world::Cell>> list;
        for (auto& cell : cells) list.push_back(CellNamed(cell["name"]));
        prop_->SetCells(list);
        H().Step();
        ASSERT_TRUE(world::Level::Instance() && world::Level::Instance()->IsBuilt());
    }

    // Runs after the room's build, before the prop starts (the launch's services are in place).
    virtual void BeforePropStarts() {}

    static engine::Ref<world::Cell> CellNamed(const std::string& name) {
        engine::Object o = engine::Object::Find(name);
        return o ? o.GetComponent<world::Cell>() : engine::Ref<world::Cell>{};
    }
    static engine::Ref<objects::Item> ItemNamed(const std::string& name) {
        engine::Object o = engine::Object::Find(name);
        return o ? o.GetComponent<objects::Item>() : engine::Ref<objects::Item>{};
    }

    // Picks the item up, carries it to a point (one physics step there, so it meets what lies
    // under it) and lets go with the given last movement per step.
    void Carry(engine::Ref<objects::Item> item, engine::Vector2 to) {
        item->Drag()->OnDown().Invoke(finger_);
        item->transform().SetPosition({to.x, to.y, 0});
        engine::Physics::SyncTransforms();
        H().Step(2);
    }
    void Release(engine::Ref<objects::Item> item, engine::Vector2 inertia) {
        finger_.inertia = inertia;
        item->Drag()->OnUp().Invoke(finger_);
    }
    engine::Ref<TestProp> prop_;
    Finger finger_;
};
