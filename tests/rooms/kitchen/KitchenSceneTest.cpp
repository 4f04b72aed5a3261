/*
 * Plays the authored Kitchen scene through taps and drags and checks that its machines, towel,
 * hood, window, fridge and buttons work as placed. EnterKitchen loads the scene and clears the
 * analytics, so the puzzle events read later come from the test's own actions. Positions are read
 * from live objects and turned into screen points, which is why tests on props at the room's ends
 * scroll the level before they touch anything. Several tests also demand a warning count of zero,
 * so a scene that merely works but complains still fails.
 */
#include <algorithm>

#include "KitchenFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "objects/Character.h"
#include "objects/Item.h"
#include "objects/ItemSave.h"
#include "rooms/kitchen/CellSorter.h"
#include "rooms/kitchen/CocktailMachine.h"
#include "rooms/kitchen/CookingSoup.h"
#include "rooms/kitchen/Extractor.h"
#include "rooms/kitchen/Fridge.h"
#include "rooms/kitchen/IceCreamMachine.h"
#include "rooms/kitchen/KitchenBowl.h"
#include "rooms/kitchen/Oven.h"
#include "rooms/kitchen/RecipeBoard.h"
#include "rooms/kitchen/Sorter.h"
#include "rooms/kitchen/Towel.h"
#include "rooms/kitchen/WindowBird.h"

using namespace engine;

namespace {

// Uses the base fixture for services, analytics and sound counts, but loads the real scene instead
// of a room built from JSON.
class KitchenSceneTest : public KitchenPropTest {
protected:
    void EnterKitchen() {
        ASSERT_TRUE(H().LoadScene("Kitchen"));
        H().Step(2);
        // Recording is switched on and emptied after the load, so events from building the room
        // are not counted. The base TearDown switches it off again.
        services::TrackingController::IsInitialize = true;
        Analytics::Reset();
        H().StepSeconds(1);
    }
    // A finger carries what lies at one point to another, in small steps.
    void Drag(Vector2 from, Vector2 to) {
        H().TouchDown(0, ScreenOf(from));
        H().Step();
        // Six equal moves with a frame after each, so the drag is seen as movement and not as a
        // jump. From x 0 to x 3 the finger passes 0.5, 1, 1.5 and so on, and the last step lands
        // exactly on the target.
        for (int i = 1; i <= 6; ++i) {
            Vector2 at{from.x + (to.x - from.x) * static_cast<float>(i) / 6, from.y + (to.y - from.y) * static_cast<float>(i) / 6};
            H().TouchMove(0, ScreenOf(at));
            H().Step();
        }
        // The finger rests on the target for three frames before it lifts, so the release happens
        // with the carried item caught up.
        H().Step(3);
        H().TouchUp(0, ScreenOf(to));
        H().Step();
    }
    // The room's one fireworks effect has particles in the air.
    static bool FireworksShowing() {
        // A missing effect counts as not showing, so callers need no check of their own.
        Object fireworks = Object::Find("Fireworks");
        if (!fireworks) return false;
        // The effect has two sides, each with its own particle systems; one live particle in
        // either is enough.
        for (const char* side : {"Left", "Right"})
            for (auto& system : ParticleSystem::ChildSystems(fireworks.transform().Find(side)))
                if (!system->Particles().empty()) return true;
        return false;
    }
};

TEST_F(KitchenSceneTest, EveryMachineRaisesTheRoomsOneFireworks) {
    EnterKitchen();
    // All five are held through their shared base, so one loop can raise the event on each in the
    // same way.
    std::vector<Ref<world::EventObject>> machines{Object::FindFirst<kitchen::CocktailMachine>(), Object::FindFirst<kitchen::Oven>(),
                                                  Object::FindFirst<kitchen::Sorter>(), Object::FindFirst<kitchen::CookingSoup>(),
                                                  Object::FindFirst<kitchen::IceCreamMachine>()};
    for (size_t i = 0; i < machines.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(machines[i]);
        // Checked before each machine's turn, so particles left from the one before cannot pass
        // for its own.
        EXPECT_FALSE(FireworksShowing());
        // Emptying the log for each machine makes the count of 1 below mean one sound per event,
        // not a running total.
        Audio::ClearPlayLog();
        machines[i]->InvokeFireworksEvent();
        H().StepSeconds(0.2f);
        EXPECT_TRUE(FireworksShowing());
        EXPECT_EQ(Plays("audio/sounds/interface/gate-right"), 1);
        // Gives the particles time to die out before the next machine is tried.
        H().StepSeconds(3);
    }
}

TEST_F(KitchenSceneTest, TheSorterAsAuthoredIsSolvedByTapsAndDrags) {
    EnterKitchen();
    auto sorter = Object::FindFirst<kitchen::Sorter>();
    ASSERT_TRUE(sorter);
    Vector3 box = sorter->transform().Position();
    // Five taps at one point beside the sorter's centre, with a pause after each, have to leave
    // every cell open.
    for (int i = 0; i < 5; ++i) {
        H().Tap(ScreenOf(Vector2{box.x + 1.35f, box.y + 1.15f}));
        H().StepSeconds(1.1f);
    }
    for (auto& cell : sorter->cellSorters) ASSERT_TRUE(cell->IsOpen());
    Vector3 hole = sorter->GetCell(0)->transform().Position();
    // The shapes' places are noted before the first drag, and each is then carried to the same
    // hole, that of cell 0.
    std::vector<Vector2> shapes;
    for (auto& cell : sorter->cellSorters) {
        Vector3 at = cell->spawnTransform.Position();
        shapes.push_back({at.x, at.y});
    }
    bool fireworks = false;
    for (auto at : shapes) {
        Drag(at, {hole.x, hole.y});
        // Fireworks are short, so they are looked for on every frame and remembered once seen; a
        // single look at the end could miss them.
        for (int frame = 0; frame < 60; ++frame) {
            H().Step();
            fireworks = fireworks || FireworksShowing();
        }
    }
    // Comparing the whole list also catches a second event or one from another puzzle.
    EXPECT_EQ(PuzzleEvents(), std::vector<std::string>{"game_sort_shape2"});
    EXPECT_TRUE(fireworks);
    EXPECT_EQ(H().WarningCount(), 0);
}

TEST_F(KitchenSceneTest, TheSoupGameAsAuthoredCompletesFromTheBowlsOffers) {
    EnterKitchen();
    auto bowl = Object::FindFirst<kitchen::KitchenBowl>();
    auto board = Object::FindFirst<kitchen::RecipeBoard>();
    ASSERT_TRUE(bowl && board);
    // The bowl needs time to make its first offer, which the loop expects to find at once.
    H().StepSeconds(3);
    Vector3 pot = Object::Find("pot cell").transform().Position();
    // Whatever the bowl offers goes into the pot until the recipe is done.
    for (int i = 0; i < 12 && !board->IsComplited(); ++i) {
        ASSERT_TRUE(bowl->_currentItem) << "offer " << i;
        // Read anew on each pass, because the offer changes after every drop. The cap of 12 passes
        // ends the test if the recipe never completes.
        Vector3 at = bowl->_currentItem->transform().Position();
        Drag({at.x, at.y}, {pot.x, pot.y});
        H().StepSeconds(3.5f);
    }
    EXPECT_TRUE(board->IsComplited());
    H().StepSeconds(2);
    EXPECT_EQ(PuzzleEvents(), std::vector<std::string>{"game_cooking1"});
    EXPECT_EQ(H().WarningCount(), 0);
}

// The towel is one of the room's items, saved like them, and hangs on the room's hanger.
TEST_F(KitchenSceneTest, TheTowelIsARoomItemThatHangsOnTheHanger) {
    EnterKitchen();
    // The towel's look and its room item are two components of one object.
    auto look = Object::FindFirst<kitchen::Towel>();
    ASSERT_TRUE(look);
    auto towel = look->GetComponent<objects::Item>();
    auto& items = world::Level::Instance()->Items();
    ASSERT_NE(std::find(items.begin(), items.end(), towel), items.end());
    // The save id is the scene id plus the place in the level's item list, so the item at index 3
    // has scene id + 3. Reordering the list therefore changes which saved data an item finds.
    EXPECT_EQ(towel->IdForSave, world::Level::Instance()->GetSceneId() + static_cast<int>(std::find(items.begin(), items.end(), towel) - items.begin()));

    // The hanger is at the room's right end: scroll it into view.
    world::Level::Instance()->transform().SetPosition({-8, 0, 0});
    // The scroll is given two frames before the towel and hook positions are read, since both have
    // moved with the room.
    H().Step(2);
    Object hook = Object::Find("hook 0");
    ASSERT_TRUE(hook);
    Vector3 from = towel->transform().Position(), to = hook.transform().Position();
    Drag({from.x, from.y}, {to.x, to.y});
    H().StepSeconds(0.5f);
    ASSERT_TRUE(towel->GetCell() && towel->GetCell()->object() == hook);
    // On a hook the towel swaps pictures: its normal renderer goes off and the alternative object
    // comes on.
    EXPECT_FALSE(look->_spriteRenderer->Enabled());
    EXPECT_TRUE(look->_alternative1->object().ActiveSelf());
    // The drop is already in the save data as lying in a cell, without leaving the room.
    EXPECT_EQ(objects::ItemSave::GetItemData(towel->IdForSave).TypeState, objects::TypeSaveState::Cell);
}

// The hood as authored hums in a loop once its start is over; the window's bird flies its time.
TEST_F(KitchenSceneTest, TheHoodReachesItsHumAndTheWindowItsBird) {
    EnterKitchen();
    auto hood = Object::FindFirst<kitchen::Extractor>();
    auto window = Object::FindFirst<kitchen::WindowBird>();
    ASSERT_TRUE(hood && window);
    Vector3 at = hood->transform().Position();
    H().Tap(ScreenOf(Vector2{at.x, at.y}));
    EXPECT_EQ(hood->_skeletonAnimation->Current(0).AnimationName(), "start");
    // One second is enough for the start animation to give way to the looping one.
    H().StepSeconds(1);
    EXPECT_EQ(hood->_skeletonAnimation->Current(0).AnimationName(), "action");
    EXPECT_TRUE(hood->_skeletonAnimation->Current(0).Loop());
    EXPECT_TRUE(hood->_audioSource->IsPlaying() && hood->_audioSource->Loop());
    H().Tap(ScreenOf(Vector2{at.x, at.y}));
    // A second tap ends the hum: the closing animation plays and the sound stops looping.
    EXPECT_EQ(hood->_skeletonAnimation->Current(0).AnimationName(), "finish");
    EXPECT_FALSE(hood->_audioSource->Loop());

    at = window->transform().Position();
    H().Tap(ScreenOf(Vector2{at.x, at.y}));
    ASSERT_TRUE(window->isPlayAnimation);
    std::string bird = window->_skeletonAnimation->Current(0).AnimationName();
    // Either of two birds may come, so both names are accepted and the actual one is printed on
    // failure.
    EXPECT_TRUE(bird == "bird-1" || bird == "bird-2") << bird;
    H().StepSeconds(1);
    EXPECT_TRUE(window->isPlayAnimation);
    // The flight is still on after one second and over after two, which brackets its length.
    H().StepSeconds(1);
    EXPECT_FALSE(window->isPlayAnimation);
}

// What the fridge hands out goes to a generator slot of the room; the kitchen entered again
// builds cleanly with every slot at its room id and the fridge stocked anew.
TEST_F(KitchenSceneTest, AnItemTakenFromTheFridgeFindsItsSlotAndTheKitchenIsEnteredAgainCleanly) {
    EnterKitchen();
    auto fridge = Object::FindFirst<kitchen::Fridge>();
    ASSERT_TRUE(fridge);
    // The fridge is at the room's left end: scroll it into view, open it.
    world::Level::Instance()->transform().SetPosition({8, 0, 0});
    // Lets the scroll take effect before the fridge's position is read for the tap.
    H().Step(2);
    Vector3 at = fridge->transform().Position();
    H().Tap(ScreenOf(Vector2{at.x, at.y - 0.8f}));
    H().StepSeconds(1);
    ASSERT_TRUE(fridge->IsOpen());
    auto shelf = fridge->spawnCels[0];
    auto taken = shelf->GetItem();
    ASSERT_TRUE(taken);
    Vector3 from = taken->transform().Position();
    // Pulls the item five units right and one down, well clear of its shelf.
    Drag({from.x, from.y}, {from.x + 5, from.y - 1});
    H().StepSeconds(1);
    // Asks just that this item has left the shelf; whether another has taken its place is left
    // open.
    EXPECT_FALSE(shelf->GetItem() == taken);
    EXPECT_EQ(H().WarningCount(), 0);

    // Loads the scene a second time within the same test, so whatever the first visit saved is in
    // play.
    EnterKitchen();
    auto level = world::Level::Instance();
    ASSERT_FALSE(level->_generators.empty());
    for (size_t i = 0; i < level->_generators.size(); ++i) {
        ASSERT_TRUE(level->_generators[i]) << i;
        // Generators follow the same numbering as items: scene id plus index, with no empty slot
        // in between.
        EXPECT_EQ(level->_generators[i]->GetId(), level->GetSceneId() + static_cast<int>(i));
    }
    // Looked up again, because the earlier reference belongs to the previous visit's fridge.
    fridge = Object::FindFirst<kitchen::Fridge>();
    for (auto& cell : fridge->spawnCels) EXPECT_TRUE(cell->GetItem());
    EXPECT_EQ(H().WarningCount(), 0);
}

}  // namespace

// A character let go above the milkshake machine falls past its flavour buttons to the floor:
// the buttons take taps but hold nothing up.
TEST_F(KitchenSceneTest, ACharacterFallingOntoTheMilkshakeButtonsLandsOnTheFloor) {
    EnterKitchen();
    auto characters = world::Level::Instance()->Characters();
    ASSERT_FALSE(characters.empty());
    auto character = characters.front();
    Object button = Object::Find("button_choco");
    ASSERT_TRUE(button);
    Vector3 above = button.transform().Position();
    // Starts one unit above the button, so the fall passes right through it.
    character->transform().SetPosition({above.x, above.y + 1.0f, 0});
    character->CharacterFall(Vector2{0, 0}, 0.0f);
    H().StepSeconds(3);
    EXPECT_FALSE(character->IsFall()) << "still falling at y " << character->transform().Position().y;
    // Having stopped falling is not enough, since a character resting on the button would have
    // stopped too; it must also lie well below the button.
    EXPECT_LT(character->transform().Position().y, above.y - 0.5f);
}
