/*
 * Follows a dish through its life in the kitchen: it gets dirty when its food is taken off, the
 * sink washes it, the metal bin swallows it, and a respawn leaves a fresh dirty copy behind. The
 * state lives in the Dishes component, and the tests read it back through the item's id, its dirt
 * and food pictures and its likes. LoadKitchen has to come first, because it registers the plate
 * template, builds the sink and the bin and sets the pointers to them.
 */
#include <string>
#include <vector>

#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "objects/ItemSave.h"
#include "objects/ItemStatusForCharacters.h"
#include "rooms/kitchen/Dishes.h"
#include "rooms/kitchen/KitchenSink.h"
#include "rooms/kitchen/MetalTrash.h"
#include "tests/rooms/kitchen/MachinesFixture.h"

using namespace engine;
using kitchen::Dishes;
using Status = objects::TypeSpetialItemStatus;

namespace {

// Fixture with one sink and one metal bin. Items are looked up by object name, which stays "plate"
// even when the item id becomes "plate_dirty".
class DishesTest : public MachinesTest {
protected:
    // A plate with a dirt overlay, a food picture and a stacking point: object ids id (item),
    // id + 10 (dirt), id + 20 (food), connector as in WithConnector.
    static nlohmann::json Plate(int id, const std::string& name, Vector2 at, bool dirty = false) {
        auto plate = WithConnector(ItemObject(id, name, at, {{"_id", name}}), id);
        plate["components"].push_back({{"type", "Engine.SpriteRenderer"}, {"fields", {{"sortingOrder", 50}}}});
        // The status is written as 1 for dirty and 0 for clean. _templateBowl names the template
        // that LoadKitchen registers for the copy left behind on a respawn.
        plate["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.Dishes"},
                                       {"fields", {{"dirtObject", id + 10}, {"foodObject", id + 20}, {"typeSpetialItemStatus", dirty ? 1 : 0},
                                                   {"_templateBowl", "MachinesTest/Plate"}}}});
        plate["components"].push_back({{"type", "Sandbox.Gameplay.Items.ItemStatusForCharacters"}});
        plate["children"].push_back({{"id", id + 10}, {"name", name + " dirt"}, {"components", {{{"type", "Engine.SpriteRenderer"}}}}});
        plate["children"].push_back({{"id", id + 20}, {"name", name + " food"}, {"components", {{{"type", "Engine.SpriteRenderer"}}}}});
        return plate;
    }
    static nlohmann::json Food(int id, const std::string& name, Vector2 at) { return ItemObject(id, name, at, {{"_typeTag", 6}}); }

    // A sink at (0, 0) whose cell does not save its items, and a metal bin at (8, 0).
    void LoadKitchen(nlohmann::json items) {
        auto fresh = Plate(1, "plate", {0, 0});
        // Without a position the template carries no spot of its own. It is also a clean plate, so
        // dirt on a copy comes from the respawn and not from the template.
        fresh.erase("position");
        engine::Templates::Add("MachinesTest/Plate", nlohmann::json{{"root", fresh}}.dump());
        auto sinkCell = CellObject(60, "sink cell", {0, 0}, {{"_ignoreItemSave", true}});
        nlohmann::json sink = {{"name", "Sink"},
                               {"components",
                                {{{"type", "Engine.Skeleton"}, {"id", 701}, {"fields", {{"skeletonData", "skeletons/kitchen_sink.json"}, {"sortingOrder", 100}}}},
                                 {{"type", "Sandbox.Gameplay.Kichen.KitchenSink"}, {"fields", {{"_cells", {160}}, {"_skeletonAnimation", 701}}}}}},
                               {"children", {sinkCell}}};
        // The children are placed relative to the bin at x = 8, so the lid rests at world x 8 and
        // its open marker is at 8 + 1 = 9. The lid test reads these two values.
        nlohmann::json bin = {{"name", "Bin"},
                              {"position", {8, 0, 0}},
                              {"components",
                               {{{"type", "Engine.SpriteRenderer"}, {"id", 801}, {"fields", {{"sortingOrder", 200}}}},
                                {{"type", "Engine.AudioSource"}, {"id", 802}},
                                {{"type", "Sandbox.Gameplay.Level1.MetalTrash"},
                                 {"fields", {{"_cells", {170}}, {"_lid", 72}, {"_openTransform", 73}, {"_spriteRenderer", 801}, {"audioSource", 802}}}}}},
                              {"children",
                               {CellObject(70, "bin cell", {0, 0}), {{"id", 72}, {"name", "lid"}, {"position", {0, 1, 0}}},
                                {{"id", 73}, {"name", "lid open"}, {"position", {1, 2, 0}}}}}};
        LoadPropRoom(nlohmann::json::array(), items, false, nlohmann::json::array({sink, bin}));
        sink_ = Object::Find("Sink").GetComponent<kitchen::KitchenSink>();
        bin_ = Object::Find("Bin").GetComponent<kitchen::MetalTrash>();
    }
    static Ref<Dishes> D(const std::string& name) { return ItemNamed(name)->GetComponent<Dishes>(); }
    static objects::TypePreferredItem Likes(const std::string& name, objects::TypeCharacter who) {
        return ItemNamed(name)->GetComponent<objects::ItemStatusForCharacters>()->GetPreferredItem(who);
    }

    Ref<kitchen::KitchenSink> sink_;
    Ref<kitchen::MetalTrash> bin_;
};

TEST_F(DishesTest, TheDirtEndingOfTheIdAndTheLikesFollowEachChange) {
    LoadKitchen({Plate(1, "plate", {-8, 2})});
    auto plate = D("plate");
    EXPECT_EQ(ItemNamed("plate")->GetId(), "plate");
    EXPECT_EQ(Likes("plate", objects::TypeCharacter::Duko), objects::TypePreferredItem::Like);
    plate->SetDishesStatus(Status::Spetial);
    // The second identical call must not add the ending again and give plate_dirty_dirty.
    plate->SetDishesStatus(Status::Spetial);
    EXPECT_EQ(ItemNamed("plate")->GetId(), "plate_dirty");
    EXPECT_TRUE(plate->dirtObject.ActiveSelf());
    EXPECT_EQ(Likes("plate", objects::TypeCharacter::Duko), objects::TypePreferredItem::Dislike);
    plate->SetDishesStatus(Status::Standart);
    EXPECT_EQ(ItemNamed("plate")->GetId(), "plate");
    EXPECT_FALSE(plate->dirtObject.ActiveSelf());
    plate->SetDishesStatus(Status::Spetial);
    EXPECT_EQ(ItemNamed("plate")->GetId(), "plate_dirty");
}

TEST_F(DishesTest, FoodTakenOffADishLeavesItEmptyAndDirtyAndTheSinkWashesItClean) {
    LoadKitchen({Plate(1, "plate", {-8, 2}), WithConnector(Food(2, "apple", {-12, 2}), 2)});
    auto plate = ItemNamed("plate");
    // Food status is set by hand, so that the later return to Standart is a change and not the
    // starting value.
    D("plate")->SetFoodStatus(Status::Spetial);
    // The apple is aimed at the connector's own world position, because it has to attach to the
    // stacking point and not just land near the plate.
    auto top = plate->GetItemConnector()->transform().Position();
    Drop(ItemNamed("apple"), {top.x, top.y});
    ASSERT_TRUE(plate->GetItemConnector()->AttachedItem() == ItemNamed("apple"));
    EXPECT_FALSE(D("plate")->IsDirty());

    Drop(ItemNamed("apple"), {-14, 2});
    EXPECT_TRUE(D("plate")->IsDirty());
    EXPECT_EQ(D("plate")->FoodStatus(), Status::Standart);
    EXPECT_FALSE(D("plate")->foodObject.ActiveSelf());
    EXPECT_EQ(plate->GetId(), "plate_dirty");

    // An id the cell can be recognised by in the save data. It is set before the drop, so a record
    // of the dish in this cell would carry it.
    CellNamed("sink cell")->IdForSave = 4061;
    Drop(plate, {0, 0}, 0.5f);
    EXPECT_TRUE(sink_->IsClearProcess());
    // Washing is finished within 6 s, and by then the dish is clean, out of the sink and no longer
    // blocked.
    H().StepSeconds(6);
    EXPECT_FALSE(sink_->IsClearProcess());
    EXPECT_FALSE(D("plate")->IsDirty());
    EXPECT_EQ(plate->GetId(), "plate");
    EXPECT_FALSE(CellNamed("sink cell")->GetItem());
    EXPECT_FALSE(plate->IsBlocked());
    // The sink's cell keeps no record of the dish: the next visit does not wash it again.
    EXPECT_NE(objects::ItemSave::GetItemData(plate->IdForSave).CellId, 4061);
}

TEST_F(DishesTest, DishesWashedInARowGoToTheRackInFrontOfEachOtherAndOtherItemsComeBackOut) {
    LoadKitchen({Plate(1, "a", {-8, 2}, true), Plate(2, "b", {-10, 2}, true), Plate(3, "c", {-12, 2}, true), Food(4, "apple", {-14, 2})});
    std::vector<int> orders;
    for (const char* name : {"a", "b", "c"}) {
        Drop(ItemNamed(name), {0, 0}, 0.5f);
        // A second item dropped during a wash is not washed.
        if (std::string(name) == "a") {
            Drop(ItemNamed("apple"), {0, 0}, 0.2f);
            EXPECT_FALSE(CellNamed("sink cell")->GetItem() == ItemNamed("apple"));
        }
        H().StepSeconds(6);
        // The plates start at sorting order 50 and come out at 900, 903 and 906: three layers
        // apart, so a later dish is drawn in front of an earlier one.
        orders.push_back(ItemNamed(name)->GetComponent<SpriteRenderer>()->SortingOrder());
        EXPECT_FALSE(D(name)->IsDirty()) << name;
    }
    EXPECT_EQ(orders, (std::vector<int>{900, 903, 906}));

    // Something that is not a dish goes through the wash and is thrown out as it was.
    Drop(ItemNamed("apple"), {0, 0}, 0.5f);
    H().StepSeconds(6);
    EXPECT_FALSE(CellNamed("sink cell")->GetItem());
    EXPECT_FALSE(ItemNamed("apple")->IsBlocked());
    EXPECT_EQ(sink_->LayerAfterCleaning(), 909);
}

TEST_F(DishesTest, TheMetalBinSwallowsADishWithoutLeavingAFreshOneAndItsLidShutsByItself) {
    LoadKitchen({Plate(1, "plate", {-8, 2}), Food(2, "apple", {-12, 2})});
    auto lid = Object::Find("lid").transform();
    // A hover opens the lid; 2 s later it shuts even while the object still hovers.
    bin_->EnterObject(CellNamed("bin cell"));
    H().StepSeconds(0.5f);
    EXPECT_TRUE(bin_->IsOpen());
    EXPECT_NEAR(lid.Position().x, 9, 1e-3f);
    H().StepSeconds(2);
    EXPECT_FALSE(bin_->IsOpen());
    EXPECT_NEAR(lid.Position().x, 8, 1e-3f);

    size_t dishes = Object::FindAll<Dishes>().size();
    auto plate = ItemNamed("plate");
    // The time is stepped in two parts so that the swallowing can be seen halfway: one dish in
    // progress with the lid up at 0.4 s, none and the lid down at 1.4 s.
    Carry(plate, {8, 0});
    Release(plate, {0, 0});
    H().StepSeconds(0.4f);
    EXPECT_EQ(bin_->Swallowing(), 1);
    EXPECT_TRUE(bin_->IsOpen());
    H().StepSeconds(1);
    EXPECT_EQ(bin_->Swallowing(), 0);
    EXPECT_FALSE(bin_->IsOpen());
    H().Step();
    // The plate's item may not respawn (it is destroyed) and its dish makes no fresh one.
    EXPECT_LE(Object::FindAll<Dishes>().size(), dishes);

    // Anything else comes back somewhere in the room.
    int respawns = 0;
    // Counts the respawns instead of noting that one happened, so a second respawn would fail the
    // test too.
    ItemNamed("apple")->OnRespawnItem().Add([&respawns] { ++respawns; });
    Drop(ItemNamed("apple"), {8, 0}, 1.2f);
    EXPECT_EQ(respawns, 1);
}

TEST_F(DishesTest, ADishThatRespawnsLeavesAFreshDirtyEmptyOneInItsPlace) {
    LoadKitchen({Plate(1, "plate", {-8, 2})});
    size_t dishes = Object::FindAll<Dishes>().size();
    ItemNamed("plate")->Respawn(0, 3);
    H().Step(2);
    auto all = Object::FindAll<Dishes>();
    ASSERT_EQ(all.size(), dishes + 1);
    // The old dish is still counted, so the total rises by exactly one. This line relies on
    // FindAll listing the newest dish last.
    auto fresh = all.back();
    EXPECT_EQ(fresh->TypeSpetialItemStatus(), Status::Spetial);
    EXPECT_EQ(fresh->FoodStatus(), Status::Standart);
    EXPECT_TRUE(fresh->IsDirty());
}

}  // namespace
