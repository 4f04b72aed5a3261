#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/Analytics.h"
#include "engine/physics/BoxCollider.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/Clothes.h"
#include "objects/props/Bin.h"
#include "objects/props/CellProp.h"
#include "objects/props/PuzzleCompletion.h"
#include "objects/props/SavedPropState.h"
#include "objects/props/SpecialStatus.h"
#include "objects/props/TapGuard.h"
#include "services/analytics/TrackingController.h"
#include "tests/world/PropFixture.h"

using namespace engine;
using objects::props::CellProp;

namespace {

// A wardrobe: a special item takes its special look on a right placement and gives it up when
// taken out. Nothing else of the six reports does anything.
struct Wardrobe : CellProp {
    std::vector<bool> special;
    void SetCells(std::vector<Ref<world::Cell>> cells) { _cells = std::move(cells); }
    void SetObjectInCell(Ref<world::Cell> cell, bool isTrueItem, bool) override {
        special.push_back(objects::props::SpecialStatus::OnSetObjectInCell(cell, isTrueItem));
    }
    void ClearCell(Ref<world::Cell> cell) override { objects::props::SpecialStatus::OnClearCell(cell); }
};

struct TrashBin : CellProp, world::ITrash {};

class PropHelpersTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
    }
    void TearDown() override {
        services::TrackingController::IsInitialize = false;
        PropRoomTest::TearDown();
    }
    // A garment 1 x 2 with a hanger, a plain ball, and a shelf kite in a room with two wardrobe
    // cells: "exact" asks nothing, "blue" prefers blue items.
    void EnterWardrobe() {
        nlohmann::json shirt = ItemObject(3, "shirt", {6, 2});
        shirt["components"][0]["fields"]["size"] = {1, 2};
        shirt["components"].push_back({{"type", "Engine.SpriteRenderer"}});
        shirt["components"].push_back({{"type", "Sandbox.Gameplay.Items.Clothes"}, {"fields", {{"_alternative", 310}}}});
        shirt["children"] = {{{"name", "hanger"}, {"components", {{{"type", "Engine.SpriteRenderer"}, {"id", 310}}}}}};
        LoadPropRoom({CellObject(1, "exact", {0, 0}), CellObject(2, "blue", {3, 0}, {{"_color", {{"typeColor", 2}}}})},
                     {shirt, ItemObject(4, "ball", {9, 2}), ItemObject(5, "kite", {12, 2}, {{"IsShelfItem", true}})});
        wardrobe_ = Object::Find("Prop").AddComponent<Wardrobe>();
        wardrobe_->SetCells({CellNamed("exact"), CellNamed("blue")});
        H().Step();
    }
    Vector2 ShirtCollider() { return ItemNamed("shirt")->GetComponent<BoxCollider>()->Size(); }

    Ref<Wardrobe> wardrobe_;
};

TEST_F(PropHelpersTest, ASpecialItemTakesItsLookOnlyOnARightPlacementAndGivesItUpWhenTakenOut) {
    EnterWardrobe();
    auto shirt = ItemNamed("shirt");
    Carry(shirt, {3, 0});
    Release(shirt, {0, 0});
    H().Step(30);
    ASSERT_TRUE(CellNamed("blue")->GetItem() == shirt);
    EXPECT_EQ(wardrobe_->special, std::vector<bool>{false});
    EXPECT_EQ(ShirtCollider(), Vector2(1, 2));

    Carry(shirt, {0, 0});
    Release(shirt, {0, 0});
    H().Step(30);
    ASSERT_TRUE(CellNamed("exact")->GetItem() == shirt);
    EXPECT_EQ(wardrobe_->special, (std::vector<bool>{false, true}));
    EXPECT_NEAR(ShirtCollider().x, 1.38f, 1e-5f);

    // Taken out: its own look first, then the carried look on the hanger.
    Carry(shirt, {8, 3});
    EXPECT_FALSE(CellNamed("exact")->GetItem());
    EXPECT_NEAR(ShirtCollider().y, 3, 1e-5f);
    EXPECT_TRUE(shirt->GetComponent<objects::Clothes>()->Alternative()->transform().Parent() == shirt->transform());

    // An item with no special part is simply placed.
    auto ball = ItemNamed("ball");
    Carry(ball, {0, 0});
    Release(ball, {0, 0});
    H().Step(30);
    EXPECT_TRUE(CellNamed("exact")->GetItem() == ball);
    EXPECT_EQ(wardrobe_->special, (std::vector<bool>{false, true, false}));
}

TEST_F(PropHelpersTest, TapsCountOnlyWhenNeitherThePropNorAnObjectUnderTheFingerIsDragged) {
    EnterWardrobe();
    objects::props::TapGuard guard;
    Finger drag;
    guard.Watch(drag, wardrobe_.Get());
    EXPECT_TRUE(guard.Allows());
    drag.DragStarted().Invoke(drag);
    EXPECT_FALSE(guard.Allows());
    drag.DragEnded().Invoke(drag);
    EXPECT_TRUE(guard.Allows());

    // A finger resting on an item: the tap is the item's.
    H().TouchDown(0, ScreenOf(ItemNamed("ball")->object()));
    H().Step();
    EXPECT_FALSE(guard.Allows());
    H().TouchUp(0, ScreenOf(ItemNamed("ball")->object()));
    H().Step(3);
}

TEST_F(PropHelpersTest, APuzzleCountsOnceWithTheRoomAndReportsItsCompletion) {
    EnterWardrobe();
    services::TrackingController::IsInitialize = true;
    Analytics::Reset();
    Object sorterObject = Object::Create("sorter");
    objects::props::PuzzleCompletion sorter, again, chest;
    sorter.Setup(sorterObject);
    // Set up twice (the flag is already there): one flag, registered once.
    again.Setup(sorterObject);
    EXPECT_TRUE(sorter.GetMiniGame() == again.GetMiniGame());
    EXPECT_EQ(sorterObject.GetComponents<world::MiniGame>().size(), 1u);
    chest.Setup(Object::Create("chest"));

    sorter.Complete("shape_sorter", wardrobe_.Get());
    EXPECT_TRUE(sorter.IsComplited());
    // One done puzzle is not yet two for the room.
    EXPECT_FALSE(objects::props::PuzzleCompletion::CountRoomGames());
    chest.SetComplited();
    EXPECT_TRUE(objects::props::PuzzleCompletion::CountRoomGames());

    auto events = Analytics::Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "puzzle_completed");
    ASSERT_EQ(events[0].parameters.size(), 3u);
    EXPECT_EQ(events[0].parameters[0].name, "scene");
    EXPECT_EQ(events[0].parameters[1].name, "room");
    EXPECT_EQ(events[0].parameters[2], (AnalyticsParameter{"puzzle", std::string("shape_sorter")}));
}

TEST_F(PropHelpersTest, ABinSendsAShelfObjectToTheShelfAndAnyOtherBackIntoTheRoom) {
    EnterWardrobe();
    Object::Find("Prop").AddComponent<TrashBin>();
    EXPECT_TRUE(objects::props::Bin::IsBinCell(CellNamed("exact")->object()));
    EXPECT_FALSE(objects::props::Bin::IsBinCell(ItemNamed("ball")->object()));

    auto ball = ItemNamed("ball");
    int respawns = 0;
    ball->OnRespawnItem().Add([&respawns] { ++respawns; });
    objects::props::Bin::Utilize(ball);
    EXPECT_EQ(respawns, 1);
    EXPECT_TRUE(ball->object().ActiveSelf());

    auto kite = ItemNamed("kite");
    int kiteRespawns = 0;
    kite->OnRespawnItem().Add([&kiteRespawns] { ++kiteRespawns; });
    objects::props::Bin::Utilize(kite);
    EXPECT_EQ(kiteRespawns, 0);
    EXPECT_FALSE(kite->object().ActiveSelf());
    EXPECT_TRUE(kite->IsInShelf());
    EXPECT_EQ(objects::ItemSave::GetItemData(kite->IdForSave).TypeState, objects::TypeSaveState::InShelf);
}

TEST_F(PropHelpersTest, SavedPropStateLivesInTheActiveSetOfTheStore) {
    objects::props::SavedPropState<int> count("Classroom_GalleryWall_count");
    auto save = frame::AllServices::Container().Single<frame::ISaveService>();
    EXPECT_FALSE(count.Has());
    EXPECT_EQ(count.Get(5), 5);
    count.Set(3);
    EXPECT_TRUE(count.Has());
    EXPECT_EQ(count.Get(5), 3);

    // The themed mode keeps its own set.
    save->LoadAlternativeSaves();
    EXPECT_EQ(count.Get(5), 5);
    save->LoadDefaultSaves();
    EXPECT_EQ(count.Get(5), 3);

    // The same key read as another kind of value is logged, never thrown at the prop.
    LogCapture log;
    objects::props::SavedPropState<bool> wrong("Classroom_GalleryWall_count");
    EXPECT_TRUE(wrong.Get(true));
    EXPECT_TRUE(log.ContainsPart("Classroom_GalleryWall_count"));

    // Without a store nothing is kept and the defaults answer.
    frame::AllServices::Container().RegisterSingle<frame::ISaveService>(nullptr);
    count.Set(9);
    EXPECT_EQ(count.Get(5), 5);
}

}  // namespace
