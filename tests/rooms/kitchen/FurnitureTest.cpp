/*
 * Checks kitchen furniture that reacts to taps, and a towel that changes its look on a hanger. The
 * furniture is put together in code: components are added and their clips, cells and sizes set
 * before the next frame runs, since the starting state and the first stocking are settled in those
 * frames. After that the tests tap through the room's event system and read the result from the
 * component's state, the log of played sounds and the contents of the cells.
 */
#include "KitchenFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/BoxCollider.h"
#include "objects/Item.h"
#include "rooms/kitchen/Cabinet.h"
#include "rooms/kitchen/Extractor.h"
#include "rooms/kitchen/Fridge.h"
#include "rooms/kitchen/Hanger.h"
#include "rooms/kitchen/Towel.h"
#include "engine/scene/Templates.h"
#include "rooms/kitchen/SpawnCell.h"
#include "rooms/kitchen/WardrobeSound.h"
#include "rooms/kitchen/lamp.h"

using namespace engine;

namespace {

// Fixture for furniture that is tapped. Spawn cells are made in the room's JSON, while the
// furniture is added afterwards and given those cells by reference.
class FurnitureTest : public KitchenPropTest {
protected:
    // A tap target at a point, tapped through the room's event system.
    template <typename T>
    Ref<T> TapTarget(const std::string& name, Vector2 at) {
        Object o = PropObject(name, at);
        o.AddComponent<BoxCollider>()->SetSize({2, 2});
        return o.AddComponent<T>();
    }
    void TapAt(Vector2 at) {
        // The tap needs screen coordinates, so the world point is converted first; the extra frame
        // lets the furniture react before the test looks at it.
        H().Tap(ScreenOf(at));
        H().Step();
    }
    // Spawn cells that prefer food, one spawning at start when asked.
    nlohmann::json SpawnCells(int count, Vector2 from) {
        nlohmann::json cells = nlohmann::json::array();
        for (int i = 0; i < count; ++i) {
            // Cells are two units apart and get ids from 1 up. The name carries the index, which
            // is how Cells finds them again in the same order.
            auto cell = CellObject(1 + i, "shelf " + std::to_string(i), {from.x + 2.0f * static_cast<float>(i), from.y},
                                   {{"_tag", {{"typeTag", 6}}}, {"_ignoreItemSave", true}});
            cell["components"].push_back(
                {{"type", "Sandbox.Gameplay.Kichen.SpawnCell"}, {"fields", {{"_spwanTemplates", {"Kitchen/Soup/carrot"}}}}});
            cells.push_back(cell);
        }
        return cells;
    }
    std::vector<Ref<world::Cell>> Cells(int count) {
        std::vector<Ref<world::Cell>> cells;
        for (int i = 0; i < count; ++i) cells.push_back(CellNamed("shelf " + std::to_string(i)));
        return cells;
    }
    static int Filled(const std::vector<Ref<world::Cell>>& cells) {
        int filled = 0;
        for (auto& cell : cells) filled += cell->GetItem() ? 1 : 0;
        return filled;
    }
};

TEST_F(FurnitureTest, TheCookerHoodSoundsItsStartWhenItStartsAndItsFinishWhenItFinishes) {
    LoadKitchenRoom(nlohmann::json::array());
    auto hood = TapTarget<kitchen::Extractor>("Hood", {-6, 2});
    hood->object().AddComponent<Skeleton>();
    hood->_soundStart = AssetRef<AudioClip>("audio/sounds/kitchen/hood-start");
    hood->_soundAction = AssetRef<AudioClip>("audio/sounds/kitchen/hood-action");
    hood->_soundFinish = AssetRef<AudioClip>("audio/sounds/kitchen/hood-finish");
    H().Step();
    TapAt({-6, 2});
    EXPECT_TRUE(hood->isPlaying);
    EXPECT_EQ(Plays("audio/sounds/kitchen/hood-start"), 1);
    EXPECT_EQ(Plays("audio/sounds/kitchen/hood-finish"), 0);
    // Once "start" is over it hums in a loop.
    H().Step(3);
    EXPECT_EQ(Plays("audio/sounds/kitchen/hood-action"), 1);
    EXPECT_TRUE(hood->_audioSource->Loop());
    TapAt({-6, 2});
    EXPECT_FALSE(hood->isPlaying);
    EXPECT_EQ(Plays("audio/sounds/kitchen/hood-finish"), 1);
    EXPECT_EQ(Plays("audio/sounds/kitchen/hood-start"), 1);
    // The loop has to be off again, or the finish clip would repeat.
    EXPECT_FALSE(hood->_audioSource->Loop());
}

TEST_F(FurnitureTest, TwoQuickTapsOnTheLampPlayBothSoundsAndLeaveItAsItStarted) {
    LoadKitchenRoom(nlohmann::json::array());
    auto light = TapTarget<kitchen::lamp>("Lamp", {6, 2});
    // No AudioSource is added here, so this relies on one already being on the object.
    light->audioSource = light->GetComponent<AudioSource>();
    light->_light = Object::Create("light");
    light->_soundOn = AssetRef<AudioClip>("audio/sounds/kitchen/lamp-on");
    light->_soundOff = AssetRef<AudioClip>("audio/sounds/kitchen/lamp-off");
    H().Step();
    // An authored "off" starts lit, silently.
    EXPECT_TRUE(light->isOn);
    EXPECT_TRUE(light->_light.ActiveSelf());
    EXPECT_EQ(Audio::PlayLog().size(), 0u);
    TapAt({6, 2});
    // The lamp starts lit, so the first tap plays off and the second on, with no pause between
    // them beyond TapAt's own frames.
    TapAt({6, 2});
    EXPECT_EQ(Plays("audio/sounds/kitchen/lamp-off"), 1);
    EXPECT_EQ(Plays("audio/sounds/kitchen/lamp-on"), 1);
    EXPECT_TRUE(light->isOn);
    EXPECT_TRUE(light->_light.ActiveSelf());
}

TEST_F(FurnitureTest, TheFridgeRefillsAnEmptySpawnCellWithAnItemThatFitsAndAgainOnceItCameBack) {
    LoadKitchenRoom(SpawnCells(1, {-6, -1}));
    Object o = PropObject("Fridge", {-6, 0});
    o.AddComponent<BoxCollider>()->SetSize({3, 3});
    auto fridge = o.AddComponent<Wired<kitchen::Fridge>>();
    auto cell = CellNamed("shelf 0");
    // Both lists are set before the first frames, because the fridge stocks the cell during them.
    fridge->spawnCels = {cell};
    fridge->SetCells({cell});
    H().Step(2);
    auto carrot = cell->GetItem();
    ASSERT_TRUE(carrot);
    // The cell judged the item it was given.
    EXPECT_EQ(fridge->GetCellStatus(cell), world::TypeCellStatus::FilledTrue);
    EXPECT_FALSE(cell->object().ActiveSelf()) << "hidden while the door is shut";

    TapAt({-6, 0});
    EXPECT_TRUE(fridge->IsOpen());
    EXPECT_TRUE(cell->object().ActiveSelf());
    H().StepSeconds(0.6f);
    // The carrot is left at (3, -3), away from the fridge. It is still out in the room, and that
    // is what holds back a new one.
    Carry(carrot, {3, -3});
    Release(carrot, {0, 0});
    H().Step();
    EXPECT_FALSE(cell->GetItem());
    // Shut and opened with the carrot still out: nothing new.
    TapAt({-6, 0});
    H().StepSeconds(0.2f);
    TapAt({-6, 0});
    H().StepSeconds(0.2f);
    EXPECT_FALSE(cell->GetItem());
    // Respawn stands for the carrot having come back. The door is open after the second tap above,
    // so the next tap shuts it, and the refill is there within 0.2 s.
    carrot->Respawn(0, 3);
    TapAt({-6, 0});
    H().StepSeconds(0.2f);
    ASSERT_TRUE(cell->GetItem());
    EXPECT_FALSE(cell->GetItem() == carrot);
}

TEST_F(FurnitureTest, TheCabinetFillsOneEmptySpawnCellAtSetUpAndAtEveryShutting) {
    LoadKitchenRoom(SpawnCells(3, {-6, -1}));
    Object o = PropObject("Cabinet", {-4, 0});
    // Centred on x = -4 and 7 wide, the collider reaches from -7.5 to -0.5 and covers the shelves
    // at -6, -4 and -2.
    o.AddComponent<BoxCollider>()->SetSize({7, 3});
    auto cabinet = o.AddComponent<Wired<kitchen::Cabinet>>();
    auto cells = Cells(3);
    cabinet->SetCells(cells);
    // Open and closed sizes are the same, so the second tap at the same point still hits the
    // cabinet.
    cabinet->_colliderSize = cabinet->_colliderSizeClosed = {7, 3};
    auto sound = o.AddComponent<kitchen::WardrobeSound>();
    sound->_soundOpen = AssetRef<AudioClip>("audio/sounds/kitchen/cabinet-open");
    cabinet->wardrobeSound = sound;
    H().Step(2);
    EXPECT_EQ(Filled(cells), 1);
    TapAt({-4, 0});
    EXPECT_EQ(Plays("audio/sounds/kitchen/cabinet-open"), 1);
    // No closing clip: silent, no error.
    EXPECT_TRUE(cabinet->IsOpen());
    TapAt({-4, 0});
    EXPECT_FALSE(cabinet->IsOpen());
    H().StepSeconds(0.2f);
    // One cell is filled per round: the set-up filled one, shutting filled a second, and the third
    // is still empty.
    EXPECT_EQ(Filled(cells), 2);
    EXPECT_TRUE(cabinet->GetCell() == cells[0]);
}

}  // namespace

namespace {

class TowelTest : public KitchenPropTest {};

TEST_F(TowelTest, ATowelOnTheHangerTakesTheHangingLookAtTheCellsLayerAndGivesItUpWhenPickedUp) {
    LoadKitchenRoom(nlohmann::json::array());
    Object hangerObject = Object::Create("Hanger");
    Object hook = Object::Create("hook", hangerObject.transform());
    hook.transform().SetPosition({0, 0, 0});
    hook.AddComponent<BoxCollider>()->SetSize({1, 1});
    auto cell = hook.AddComponent<world::Cell>();
    // The layer is set before the drop, because the towel's hanging picture is checked for this
    // same 640 as its sorting order.
    cell->SetLayer(640);
    auto hanger = hangerObject.AddComponent<Wired<kitchen::Hanger>>();
    hanger->SetCells({cell});
    Object towelObject = Templates::Instantiate("Kitchen/Towel", Vector3{5, -2, 0});
    ASSERT_TRUE(towelObject);
    H().Step(2);
    auto towel = towelObject.GetComponent<objects::Item>();
    towel->Initialize(true);
    auto look = towelObject.GetComponent<kitchen::Towel>();
    Drop(towel, "hook");
    H().StepSeconds(0.5f);
    ASSERT_TRUE(cell->GetItem() == towel);
    EXPECT_FALSE(look->_spriteRenderer->Enabled());
    EXPECT_TRUE(look->_alternative1->object().ActiveSelf());
    EXPECT_EQ(look->_alternative1->SortingOrder(), 640);
    EXPECT_FALSE(look->_alternative2->object().ActiveSelf());

    // The look is checked while the towel is still held, so the change back comes from picking it
    // up and not from letting go.
    Carry(towel, {5, -2});
    EXPECT_TRUE(look->_spriteRenderer->Enabled());
    EXPECT_FALSE(look->_alternative1->object().ActiveSelf());
    Release(towel, {0, 0});
}

}  // namespace
