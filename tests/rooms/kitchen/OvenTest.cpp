/*
 * Bakes doughs into cake layers in an oven built from scene data, stacks them on a desk cell and
 * checks when that wins a stage, which layers may come next and how the door behaves. Tests first
 * register layer templates with AddLayer, then call LoadOven, which sets oven_ for the helpers.
 * Bake turns one dough into one layer and clears the oven cell for the next, and Stack sets a
 * layer on the connector of the one below. Which layer comes out is not fixed in general, so the
 * tests sort finished layers by their part number.
 */
#include <map>
#include <string>
#include <vector>

#include "objects/Item.h"
#include "objects/ItemConnector.h"
#include "rooms/kitchen/Cake.h"
#include "rooms/kitchen/Oven.h"
#include "tests/rooms/kitchen/MachinesFixture.h"
#include "world/MiniGame.h"

using namespace engine;
using kitchen::Cake;
using kitchen::Oven;

namespace {

class OvenTest : public MachinesTest {
protected:
    // Layer templates "MachinesTest/cake-<collection>-<part>"; the oven bakes only these.
    static std::string Layer(const std::string& collection, int part) {
        static const char* parts[] = {"bottom", "middle", "top"};
        // Layer("blue", 2) gives "MachinesTest/cake-blue-top". The part has to be 0, 1 or 2, since
        // it indexes the list directly.
        return "MachinesTest/cake-" + collection + "-" + parts[part];
    }
    static void AddLayer(const std::string& collection, int part) {
        auto layer = WithConnector(ItemObject(1, Layer(collection, part).substr(12), {0, 0}, {{"_typeTag", 11}}), 1);
        layer.erase("position");
        layer["components"].push_back({{"type", "Engine.SpriteRenderer"}});
        // The part number is also the cake's id, so 0 is a bottom, 1 a middle and 2 a top when the
        // tests look layers up.
        layer["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.Cake"}, {"fields", {{"_id", part}, {"_type", collection}}}});
        Templates::Add(Layer(collection, part), nlohmann::json{{"root", layer}}.dump());
    }
    // An oven at (0, 0) with its dough cell, a desk cell at (6, 0) and doughs in the room.
    void LoadOven(std::vector<std::string> bottoms, std::vector<std::string> others, int doughs = 3) {
        nlohmann::json items = nlohmann::json::array();
        // Doughs lie at x -8, -10 and -12, away from the oven, and carry type tag 12, the one the
        // oven cell asks for.
        for (int i = 0; i < doughs; ++i) items.push_back(ItemObject(1 + i, "dough" + std::to_string(i), {-8.0f - 2 * i, 2}, {{"_typeTag", 12}}));
        // Cell objects 50 and 51 have their cell components at 150 and 151, which the oven's
        // fields name below.
        auto cell = CellObject(50, "oven cell", {0, 0}, {{"_tag", {{"typeTag", 12}, {"onlyTrueObject", true}}}, {"_ignoreItemSave", true}, {"_layer", 300}});
        auto desk = CellObject(51, "desk", {6, -1}, {{"_isOffReplace", true}, {"_dontDivideItem", true}});
        // The fields link parts by id: 601, 611 and 621 are components, while 63 and 64 are the
        // door and spawn objects themselves. The order of typeCollection sets the stages: green
        // first, then blue.
        nlohmann::json oven = {
            {"name", "Oven"},
            {"components",
             {{{"type", "Engine.Skeleton"}, {"id", 601}, {"fields", {{"skeletonData", "skeletons/kitchen_oven.json"}}}},
              {{"type", "Sandbox.Gameplay.Items.ItemGenerator"}},
              {{"type", "Sandbox.Gameplay.Kichen.Oven"},
               {"fields",
                {{"_cells", {150}},
                 {"deskCell", 151},
                 {"_skeletonAnimation", 601},
                 {"_fireSkeletonAnimation", 611},
                 {"_lamp", 621},
                 {"door", 63},
                 {"spawnCakeTransform", 64},
                 {"typeCollection", {"green", "blue", "pink"}},
                 {"templatesBottomsCake", bottoms},
                 {"templatesCake", others}}}}}},
            {"children",
             {cell,
              desk,
              {{"id", 61}, {"name", "fire"}, {"components", {{{"type", "Engine.Skeleton"}, {"id", 611}, {"fields", {{"skeletonData", "skeletons/kitchen_oven_fire.json"}}}}}}},
              {{"id", 62}, {"name", "lamp"}, {"components", {{{"type", "Engine.SpriteRenderer"}, {"id", 621}, {"fields", {{"color", {1, 1, 1, 0}}}}}}}},
              {{"id", 63}, {"name", "door"}},
              {{"id", 64}, {"name", "spawn"}, {"position", {0, 0.5, 0}}}}}};
        // The cells are children of the oven, so the list of separate cells stays empty and the
        // whole oven goes in as an extra object.
        LoadPropRoom(nlohmann::json::array(), items, false, nlohmann::json::array({oven}));
        oven_ = Object::Find("Oven").GetComponent<Oven>();
        ASSERT_TRUE(oven_);
    }
    // Drops the dough in and waits out the baking; the new layer, taken out of the oven.
    Ref<objects::Item> Bake(const std::string& dough, Vector2 putAt) {
        Drop(ItemNamed(dough), {0, 0}, 0.5f);
        // These are non-fatal checks because the helper returns a value, and a fatal one can be
        // used just in void functions.
        EXPECT_TRUE(oven_->IsCooking());
        H().StepSeconds(5);
        EXPECT_FALSE(oven_->IsCooking());
        EXPECT_TRUE(oven_->IsOpen());
        auto layer = CellNamed("oven cell")->GetItem();
        // An empty oven gives an empty reference, which the callers check before using the layer.
        if (!layer) return {};
        // Taking the layer out also frees the cell, so the next dough has room.
        Drop(layer, putAt, 0.5f);
        return layer;
    }
    void Stack(Ref<objects::Item> item, Ref<objects::Item> lower) {
        // The connector moves with its layer, so the lower layer must already lie in its final
        // place when this is read.
        Vector3 top = lower->GetItemConnector()->transform().Position();
        Drop(item, {top.x, top.y}, 0.5f);
    }

    // Set by LoadOven; Bake cannot be used before it.
    Ref<Oven> oven_;
};

TEST_F(OvenTest, DoughBakedIntoTheThreeLayersOfTheStageStackedOnTheDeskWinsTheStage) {
    for (int part = 0; part < 3; ++part) AddLayer("green", part);
    LoadOven({Layer("green", 0)}, {Layer("green", 1), Layer("green", 2)});
    EXPECT_EQ(oven_->CurrentCollection(), "green");
    std::map<int, Ref<objects::Item>> layers;
    for (int i = 0; i < 3; ++i) {
        // Finished layers are parked at x -14, -11 and -8, apart from each other and from the
        // desk.
        auto layer = Bake("dough" + std::to_string(i), {-14.0f + 3 * i, 3});
        ASSERT_TRUE(layer) << i;
        // Keyed by part number, so a repeated part would overwrite its twin and leave fewer than
        // three entries.
        layers[layer->GetComponent<Cake>()->ID()] = layer;
    }
    // Each template was baked once before any came again.
    ASSERT_EQ(layers.size(), 3u);

    Drop(layers[0], {6, -1}, 0.5f);
    ASSERT_TRUE(CellNamed("desk")->GetItem() == layers[0]);
    Stack(layers[1], layers[0]);
    ASSERT_TRUE(layers[0]->GetComponent<Cake>()->HeadItem() == layers[1]);
    // Bottom and middle alone do not win; the event has to wait for the top.
    EXPECT_EQ(PuzzleEvents("game_cooking2"), 0);
    Stack(layers[2], layers[1]);
    EXPECT_EQ(PuzzleEvents("game_cooking2"), 1);
    EXPECT_TRUE(oven_->GetMiniGame()->IsComplited());
    auto events = Analytics::Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().parameters.size(), 3u);

    // After the show the next stage shows the next collection and the desk is empty again.
    H().StepSeconds(4.5f);
    EXPECT_EQ(oven_->CurrentGameIndex(), 1);
    EXPECT_EQ(oven_->CurrentCollection(), "blue");
    EXPECT_FALSE(CellNamed("desk")->GetItem());
}

TEST_F(OvenTest, TheTwoHeldBackLayersComeOnlyOnceEveryOtherWasBaked) {
    AddLayer("blue", 0);
    AddLayer("pink", 2);
    AddLayer("green", 1);
    LoadOven({Layer("blue", 0)}, {Layer("pink", 2), Layer("green", 1)});
    // With two of the three templates held back, the green middle is the one left, which makes the
    // first bake predictable.
    EXPECT_EQ(oven_->ExcludedNames(), (std::vector<std::string>{"cake-blue-bottom", "cake-pink-top"}));
    auto first = Bake("dough0", {-14, 3});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object().Name(), "cake-green-middle");
    // Nothing else may come: the list empties and any layer may come again.
    auto second = Bake("dough1", {-11, 3});
    ASSERT_TRUE(second);
    // The list was emptied and begun again with the layer just baked. Any of the three may have
    // come, so the expected name is taken from the result.
    EXPECT_EQ(oven_->ExcludedNames(), (std::vector<std::string>{second->object().Name()}));
}

TEST_F(OvenTest, AWrongStackOrAnotherCollectionDoesNotWinAndTheDoorShutsByItself) {
    AddLayer("blue", 0);
    AddLayer("blue", 1);
    AddLayer("blue", 2);
    LoadOven({Layer("blue", 0)}, {Layer("blue", 1), Layer("blue", 2)});
    // Blue layers while the stage wants green.
    std::map<int, Ref<objects::Item>> layers;
    // Called before the first bake; the three bakes that follow are expected to give three
    // different parts.
    oven_->RemoweItem("cake-blue-bottom");
    for (int i = 0; i < 3; ++i) {
        auto layer = Bake("dough" + std::to_string(i), {-14.0f + 3 * i, 3});
        ASSERT_TRUE(layer);
        layers[layer->GetComponent<Cake>()->ID()] = layer;
    }
    ASSERT_EQ(layers.size(), 3u);
    Drop(layers[0], {6, -1}, 0.5f);
    Stack(layers[1], layers[0]);
    Stack(layers[2], layers[1]);
    // The blue stack is complete and in order, so its collection is the one thing that keeps it
    // from winning.
    EXPECT_EQ(PuzzleEvents("game_cooking2"), 0);
    EXPECT_FALSE(oven_->GetMiniGame()->IsComplited());

    // A tap shuts the open door at once; another opens it and it shuts 5 s later.
    ASSERT_TRUE(oven_->IsOpen());
    oven_->TapDoor();
    EXPECT_FALSE(oven_->IsOpen());
    oven_->TapDoor();
    EXPECT_TRUE(oven_->IsOpen());
    // Open at 4.5 s and shut at 5.5 s puts the closing time between the two.
    H().StepSeconds(4.5f);
    EXPECT_TRUE(oven_->IsOpen());
    H().StepSeconds(1);
    EXPECT_FALSE(oven_->IsOpen());

    // A tap counts on the oven itself or on its cell, not on another part of it.
    PointerEvent tap;
    // The event is filled in by hand with just the object that was pressed, which is what decides
    // whether the tap counts.
    tap.pressRaycast.object = Object::Find("lamp");
    oven_->OnPointerClick(tap);
    // The door was shut before this tap, so staying shut shows that the lamp was ignored.
    EXPECT_FALSE(oven_->IsOpen());
    tap.pressRaycast.object = Object::Find("oven cell");
    oven_->OnPointerClick(tap);
    EXPECT_TRUE(oven_->IsOpen());
    tap.pressRaycast.object = oven_->object();
    oven_->OnPointerClick(tap);
    // The same event aimed at the oven itself shuts the door that the tap on its cell opened.
    EXPECT_FALSE(oven_->IsOpen());
}

}  // namespace
