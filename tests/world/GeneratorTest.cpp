#include <memory>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/scene/Templates.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/IGenerator.h"
#include "objects/Item.h"
#include "objects/ItemGenerator.h"
#include "objects/ItemSave.h"
#include "objects/props/Generator.h"
#include "tests/world/RoomFixture.h"
#include "world/ShelfContentItems.h"

using namespace engine;

namespace {

// A producing prop of no room: it makes an item named after the parameters, or none for "none".
struct TreeGenerator : Component, objects::IGenerator {
    std::vector<objects::ItemGenerateParams> asked;
    Ref<objects::Item> ForcedGenerate(const objects::ItemGenerateParams& params) override {
        asked.push_back(params);
        if (params.Name == "none") return {};
        Object made = Object::Create("made " + params.Name);
        made.AddComponent<BoxCollider>()->SetTrigger(true);
        return made.AddComponent<objects::Item>();
    }
};

// A room (scene number 7, save ids from 7000) with one scene item and a tree with a generator
// slot; the test sets the room's shelf and the save records before the room builds.
class GeneratorTest : public RoomTest {
protected:
    static constexpr int kBase = 7000;

    void SetUp() override {
        RoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
        Templates::Add("Test/Ball", Shelf("Ball"));
        Templates::Add("Test/Kite", Shelf("Kite"));
    }
    static std::string Shelf(const std::string& name) {
        nlohmann::json root = {{"name", name},
                               {"components",
                                {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}}}},
                                 {{"type", "Sandbox.Gameplay.Items.Item"}, {"fields", {{"IsShelfItem", true}, {"_size", {1, 1}}}}}}}};
        return nlohmann::json{{"root", root}}.dump();
    }
    // Loads the room; `before` runs after the load and before the build.
    template <typename Before>
    void Enter(Before before) {
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        room["components"][0]["fields"]["_items"] = {103};
        room["components"][0]["fields"]["_generators"] = {201};
        room["children"][0]["children"] = {
            {{"name", "rock"},
             {"position", {2, 1, 0}},
             {"components",
              {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}}}}, {{"type", "Sandbox.Gameplay.Items.Item"}, {"id", 103}}}}}};
        scene["objects"].push_back({{"name", "Tree"}, {"components", {{{"type", "Sandbox.Gameplay.Items.ItemGenerator"}, {"id", 201}}}}});
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "GeneratorRoom"));
        tree_ = Object::Find("Tree").AddComponent<TreeGenerator>();
        before();
        H().Step();
        ASSERT_TRUE(Room() && Room()->IsBuilt());
    }
    static objects::ItemData Generated(int generatorId, objects::ItemGenerateParams params) {
        objects::ItemData record;
        record.GeneratorId = generatorId;
        record.GenerateParams = std::move(params);
        return record;
    }
    std::vector<std::string> ItemNames() {
        std::vector<std::string> names;
        for (auto& item : Room()->Items()) names.push_back(item ? item->object().Name() : "none");
        return names;
    }

    Ref<TreeGenerator> tree_;
};

TEST_F(GeneratorTest, ARecordOfThisRoomsGeneratorIsMadeAgainAfterTheSceneItems) {
    Enter([] {
        auto table = objects::ItemSave::ItemDataTable();
        table->clear();
        (*table)[7050] = Generated(kBase, {2, 0, 0, 0, "orange"});
        (*table)[7051] = Generated(kBase, {0, 0, 0, 0, "none"});
        (*table)[7052] = Generated(8000, {0, 0, 0, 0, "another room"});
        (*table)[7053] = Generated(kBase + 1, {0, 0, 0, 0, "no such slot"});
    });
    EXPECT_EQ(Room()->_generators[0]->GetId(), kBase);
    // Asked in the table's order, with the records' own parameters; only this room's slots.
    ASSERT_EQ(tree_->asked.size(), 2u);
    EXPECT_EQ(tree_->asked[0], (objects::ItemGenerateParams{2, 0, 0, 0, "orange"}));
    EXPECT_EQ(tree_->asked[1].Name, "none");
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"rock", "made orange"}));
    auto orange = Room()->Items()[1];
    EXPECT_TRUE(orange->transform().Parent() == Room()->ItemParent());
    EXPECT_TRUE(orange->IsInitialized());
    EXPECT_EQ(orange->IdForSave, kBase + 1);
    // A record its generator could not make again stays.
    EXPECT_EQ(objects::ItemSave::ItemDataTable()->count(7051), 1u);

    // Picked up and let go, the re-made item falls back to the room's item parent, its home.
    orange->transform().SetParent(Object::Find("Tree").transform());
    orange->ThrowAway(0, objects::TypeForceDirection::Random, false);
    EXPECT_TRUE(orange->transform().Parent() == Room()->ItemParent());
}

TEST_F(GeneratorTest, ItemsHandedToTheSlotAtRunTimeAreNotMadeAgainOnReEntry) {
    Enter([] { objects::ItemSave::ItemDataTable()->clear(); });
    Object made = Object::Create("cone", Room()->ItemParent());
    made.AddComponent<BoxCollider>()->SetTrigger(true);
    auto cone = made.AddComponent<objects::Item>();
    Object branch = Object::Create("branch", Object::Find("Tree").transform());
    // Found on the nearest parent that has a slot.
    EXPECT_TRUE(objects::props::HandToGenerator(branch, cone, {1, 0, 0, 0, "cone"}));
    EXPECT_TRUE(cone->IsInitialized());
    H().Step();
    for (const auto& [id, record] : *objects::ItemSave::ItemDataTable()) EXPECT_EQ(record.GeneratorId, -1) << id;

    Enter([] {});
    EXPECT_TRUE(tree_->asked.empty());
    EXPECT_EQ(ItemNames(), (std::vector<std::string>{"rock"}));
}

TEST_F(GeneratorTest, AShelfItemTakenOutInAnEarlierVisitIsInTheRoomAgain) {
    auto shelf = std::make_shared<world::ShelfContentItems>();
    shelf->_items = {TemplateRef("Test/Ball"), TemplateRef("Test/Kite"), TemplateRef("Test/Ball")};
    Enter([&] {
        Room()->_itemsConfig = shelf;
        auto table = objects::ItemSave::ItemDataTable();
        table->clear();
        // Ids follow the scene item: 7001, 7002, 7003.
        objects::ItemData onFloor;
        onFloor.TypeState = objects::TypeSaveState::Floor;
        onFloor.LocalPosition = {4, 1, 0};
        (*table)[7001] = onFloor;
        objects::ItemData back;
        back.TypeState = objects::TypeSaveState::InShelf;
        (*table)[7002] = back;
    });
    ASSERT_EQ(Room()->Items().size(), 4u);
    auto ball = Room()->Items()[1];
    EXPECT_TRUE(ball->object().ActiveSelf());
    EXPECT_EQ(ball->transform().LocalPosition(), Vector3(4, 1, 0));
    // Back in the shelf, or never taken out: both wait hidden.
    EXPECT_FALSE(Room()->Items()[2]->object().ActiveSelf());
    EXPECT_FALSE(Room()->Items()[3]->object().ActiveSelf());
}

}  // namespace
