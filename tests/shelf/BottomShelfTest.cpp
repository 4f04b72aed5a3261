/*
 * Works the bottom tray as a player does, with touches, taps, a key and stepped time, and checks
 * its opening and closing, its tabs, the scrolling of a row and the way objects and characters
 * leave and return. A room is entered first, then the tray opened and a tab selected, because an
 * object can be tapped only where its row shows it. An object's in-shelf flag tells which side it
 * is on, while the row's interactor holds its slot. Slides, glides, flights and the closing
 * countdown all take time, so the waits between steps are part of what is tested.
 */
#include <string>

#include "ShelfFixture.h"
#include "frame/scenes/ISceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "objects/CharacterSave.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/io/Preferences.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Sprites.h"

using namespace engine;

namespace {

TEST_F(ShelfTest, AFirstVisitOpensTheTrayOncePerRoom) {
    Enter("Kitchen");
    EXPECT_TRUE(Shelf()->IsOpened());
    // The flag is kept in the preferences under a key that starts with the room's number, 4000 for
    // the kitchen and 1000 for the lobby, so each room has its own first visit.
    EXPECT_EQ(Preferences::GetInt("4000_shelfFirstOpen", 0), 1);
    // Either state will do: early in the glide the first holds, and once the per-frame layout has
    // taken over the second does.
    EXPECT_TRUE(Row(shelf::ShelfItemType::Character)->IsAutoScrolling() || Row(shelf::ShelfItemType::Character)->IsAutoScrollDisabled())
        << "the first tab glides at the first opening";

    Enter("Kitchen");
    EXPECT_FALSE(Shelf()->IsOpened()) << "the second visit keeps it closed";

    Enter("Lobby");
    EXPECT_TRUE(Shelf()->IsOpened()) << "another room has a first visit of its own";
    EXPECT_EQ(Preferences::GetInt("1000_shelfFirstOpen", 0), 1);
}

TEST_F(ShelfTest, TheRoomsShelfItemsStartInTheirTab) {
    EnterSeen();
    auto items = ShelfItems();
    ASSERT_EQ(items.size(), 3u);
    for (const auto& item : items) {
        EXPECT_TRUE(item->IsInShelf()) << item->object().Name();
        // The flag and the slot are kept apart, so an item marked as in the shelf could still lack
        // a place in the row.
        EXPECT_TRUE(Row()->Interactor()->SlotOf(item)) << item->object().Name();
        EXPECT_LE(item->transform().Position().y, shelf::GameplayExtensions::BottomYPosition) << "below the shelf line";
    }
    EXPECT_EQ(RowOrder().size(), 3u);
}

TEST_F(ShelfTest, TheTrayHidesFiveSecondsAfterTheLastTouchAndARoomScrollKeepsItOpen) {
    Enter();
    ASSERT_TRUE(Shelf()->IsOpened());
    H().StepSeconds(4.6f);
    EXPECT_TRUE(Shelf()->IsOpened());
    // Brings the wait to 4.6 + 0.5 = 5.1 s, just past the countdown.
    H().StepSeconds(0.5f);
    EXPECT_FALSE(Shelf()->IsOpened()) << "closed 5 s after the opening slide";

    Shelf()->Open();
    H().StepSeconds(3.0f);
    // A long sideways drag of the room restarts the countdown on every step.
    Vector2 from = WorldToScreen(0, 1);
    H().TouchDown(0, from);
    H().Step();
    // Each slide starts where the one before ended, so the four make a single drag of 400 pixels
    // to the left, 180 steps long.
    for (int i = 0; i < 4; ++i)
        Slide(0, {from.x - 100.0f * static_cast<float>(i), from.y}, {from.x - 100.0f * static_cast<float>(i + 1), from.y}, 45);
    EXPECT_TRUE(Shelf()->IsOpened()) << "3 s + a 3 s scroll";
    // More than 4.5 s left means that the countdown was set back to nearly its full 5 s during the
    // drag, not merely paused at the 2 s that remained.
    EXPECT_GT(Shelf()->TimeLeft(), 4.5f);
    H().TouchUp(0, {from.x - 400, from.y});
    H().StepSeconds(4.5f);
    EXPECT_TRUE(Shelf()->IsOpened());
    H().StepSeconds(0.6f);
    EXPECT_FALSE(Shelf()->IsOpened());
}

TEST_F(ShelfTest, OpeningNudgesTheCameraAndClosingBringsItBack) {
    EnterSeen();
    auto camera = Camera::Main();
    float height = RectTransform::Of(Shelf()->_content->object())->Height();
    Shelf()->Open();
    H().StepSeconds(0.5f);
    // The camera drops by a share of the tray's height: a height of 200 with a factor of 0.01
    // would put it at -2. The content itself rests at 0 when open and at minus its own height when
    // closed.
    EXPECT_NEAR(camera->transform().LocalPosition().y, -height * Shelf()->_cameraMoveDelta, 1e-3f);
    EXPECT_NEAR(Shelf()->_content->AnchoredPosition().y, 0, 1e-3f);
    engine::Forget(Shelf()->HideShelf());
    H().StepSeconds(0.5f);
    EXPECT_NEAR(camera->transform().LocalPosition().y, 0, 1e-3f);
    EXPECT_NEAR(Shelf()->_content->AnchoredPosition().y, -height, 1e-3f);
}

TEST_F(ShelfTest, TheKeyAReturnsOneObjectAPress) {
    EnterSeen();
    OpenItemsTab();
    // Empties the tray by hand, without taps or flights. All three steps are needed: the slot is
    // given up, the flag cleared and the object made visible in the room.
    for (const auto& item : ShelfItems()) Shelf()->GetFromShelf(item), item->SetIsInShelf(false), item->object().SetActive(true);
    H().Step();
    auto inTray = [] {
        int n = 0;
        // Asks for the flag and for an active object, so an item that is marked as returned but
        // not yet shown does not count.
        for (const auto& item : ShelfItems()) n += item->IsInShelf() && item->object().ActiveInHierarchy() ? 1 : 0;
        return n;
    };
    ASSERT_EQ(inTray(), 0);
    for (int press = 1; press <= 3; ++press) {
        Input::KeyPress(Key::A);
        // Long enough for one return to finish, so the count after each press equals the number of
        // presses.
        H().StepSeconds(1.2f);
        EXPECT_EQ(inTray(), press) << "press " << press;
    }
}

TEST_F(ShelfTest, ATabLookupWithoutATabLogsAndDoesNothing) {
    EnterSeen();
    // The second entry is the Clothes tab, type 1 in the log line. With it gone the lookup finds
    // nothing, and the selection must stay on the tab that was current.
    Shelf()->_shelfContents.erase(Shelf()->_shelfContents.begin() + 1);
    Shelf()->OpenContentByType(shelf::ShelfItemType::Clothes);
    EXPECT_EQ(Shelf()->CurrentType(), shelf::ShelfItemType::Character);
    EXPECT_TRUE(H().Logged("BottomShelf: no tab for type 1"));
}

}  // namespace

namespace {

TEST_F(ShelfTest, TheOpenAndCloseButtonsOpenAndCloseTheTray) {
    EnterSeen();
    ASSERT_FALSE(Shelf()->IsOpened());
    H().Tap(ScreenOf(RectTransform::Of(H().Find("OpenButton"))));
    H().StepSeconds(0.5f);
    EXPECT_TRUE(Shelf()->IsOpened());
    H().Tap(ScreenOf(RectTransform::Of(H().Find("CloseButton"))));
    H().StepSeconds(0.5f);
    EXPECT_FALSE(Shelf()->IsOpened());
}

TEST_F(ShelfTest, ATabGlidesOncePerRoomAndRun) {
    EnterSeen();
    Shelf()->Open();
    H().Step();
    Shelf()->SelectContent(Tab(shelf::ShelfItemType::Item));
    EXPECT_TRUE(Row()->IsAutoScrolling()) << "first selection in this room";
    EXPECT_FALSE(Row()->IsAutoScrollDisabled());
    // The two flags overlap: the glide is still under way when the layout takes over, so at 0.2 s
    // the second has turned true, and only after the further 1.5 s is the first expected to be
    // false.
    H().StepSeconds(0.2f);
    EXPECT_TRUE(Row()->IsAutoScrollDisabled()) << "the per-frame layout takes over after 0.13 s";
    H().StepSeconds(1.5f);
    EXPECT_FALSE(Row()->IsAutoScrolling()) << "the glide ended";

    // What is remembered about the glide outlives the visit, so entering the same room again does
    // not bring it back.
    EnterSeen();
    Shelf()->Open();
    H().Step();
    Shelf()->SelectContent(Tab(shelf::ShelfItemType::Item));
    EXPECT_FALSE(Row()->IsAutoScrolling()) << "re-entering the room: no glide";
    EXPECT_TRUE(Row()->IsAutoScrollDisabled());
}

TEST_F(ShelfTest, ARowWiderThanTheViewWrapsAroundAndANarrowOneIsBounded) {
    EnterSeen();
    OpenItemsTab();
    H().StepSeconds(0.5f);
    EXPECT_FALSE(Row()->Interactor()->IsWrapAround());
    EXPECT_EQ(Row()->_scroll->Movement(), MovementType::Elastic);
    // The three items of the room fit into the view and leave the row elastic. Twelve more of 150
    // pixels each make it wider than the view, which turns on wrapping and lifts the bounds.
    for (int i = 0; i < 12; ++i) {
        Object o = Object::Create("extra" + std::to_string(i), world::Level::Instance()->ItemParent());
        o.AddComponent<SpriteRenderer>()->SetSprite(Sprites::Load("sprites/test/box#150x150"));
        o.AddComponent<BoxCollider>()->SetTrigger(true);
        auto item = o.AddComponent<objects::Item>();
        item->IsShelfItem = true;
        H().Step();
        Row()->AddItemToShelf(item);
    }
    H().StepSeconds(0.5f);
    EXPECT_TRUE(Row()->Interactor()->IsWrapAround());
    EXPECT_EQ(Row()->_scroll->Movement(), MovementType::Unrestricted);

    // An object held over the band in the right eighth of the screen scrolls the row.
    auto item = ShelfItems()[0];
    Vector2 at = ScreenOf(item->object());
    H().TouchDown(0, at);
    H().Step();
    // Keeps the item's own x, so the finger moves straight up and carries the item out of the tray
    // and into the room.
    Vector2 up = WorldToScreen(item->transform().Position().x, 0);
    Slide(0, at, up, 30);
    ASSERT_FALSE(item->IsInShelf());
    // On a screen 2340 wide the right eighth begins at 2047.5, so x = 2280 lies well inside it.
    Vector2 edge{2340 - 60, at.y};
    Slide(0, up, edge, 30);
    float before = Row()->_scroll->HorizontalNormalizedPosition();
    // The finger rests here, so any movement of the row comes from the held object alone.
    H().StepSeconds(0.5f);
    EXPECT_GT(Row()->_scroll->HorizontalNormalizedPosition(), before + 0.05f);
    H().TouchUp(0, edge);
    H().StepSeconds(1.0f);
    EXPECT_TRUE(item->IsInShelf()) << "dropped on the band: back in the tray";
}

}  // namespace

namespace {

class ShelfReturnTest : public ShelfTest {
protected:
    // All shelf items out in the room, lying on the floor.
    void TakeAllOut() {
        EnterSeen();
        OpenItemsTab();
        for (const auto& item : ShelfItems()) {
            H().Tap(ScreenOf(item->object()));
            H().StepSeconds(1.5f);
        }
        // Three taps with their waits take 4.5 s, close to the tray's 5 s, so the tab is opened
        // again before a test works with it.
        OpenItemsTab();
        for (const auto& item : ShelfItems()) ASSERT_FALSE(item->IsInShelf());
    }
};

TEST_F(ShelfReturnTest, AFullReturnPausesLessAndLessBetweenObjects) {
    TakeAllOut();
    engine::Forget(Shelf()->ResetItems(false));
    // A flight back starts by taking the object off the finger's reach.
    std::vector<float> starts;
    // Indexed by position in ShelfItems(), so the measurement counts on that list keeping its
    // order while objects fly back.
    std::vector<bool> seen(ShelfItems().size(), false);
    float t = 0;
    // Sixty frames are the limit, so a return that never starts fails the count below instead of
    // looping forever.
    for (int frame = 0; frame < 60 && starts.size() < seen.size(); ++frame) {
        auto items = ShelfItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (!seen[i] && items[i]->IsBlocked()) {
                seen[i] = true;
                starts.push_back(t);
            }
        H().Step();
        // Advances after the step, so a start is known only to the frame, and the tolerance of
        // 0.034 s allows for about two frames at 60 per second.
        t += Time::DeltaTime();
    }
    ASSERT_EQ(starts.size(), 3u);
    // Four tabs, a span of 0.4 s: 0.16 s, then 0.08 s.
    EXPECT_NEAR(starts[1] - starts[0], 0.16f, 0.034f);
    EXPECT_NEAR(starts[2] - starts[1], 0.08f, 0.034f);
    // The last flight has only just begun here. The move counts as in progress until the objects
    // have arrived, not merely until they have set off.
    EXPECT_TRUE(Shelf()->MoveInProgress());
    H().StepSeconds(0.3f);
    EXPECT_FALSE(Shelf()->MoveInProgress());
}

TEST_F(ShelfReturnTest, ASecondReturnWhileOneRunsOnlyRestartsTheTimer) {
    TakeAllOut();
    engine::Forget(Shelf()->ResetItems(false));
    H().StepSeconds(0.05f);
    ASSERT_TRUE(Shelf()->MoveInProgress());
    H().StepSeconds(0.5f);
    // Read after a wait, so a restarted countdown shows as a larger value than this one.
    float before = Shelf()->TimeLeft();
    engine::Forget(Shelf()->ResetItems(true));
    EXPECT_GT(Shelf()->TimeLeft(), before);
    H().StepSeconds(1.5f);
    int inTray = 0;
    for (const auto& item : ShelfItems()) inTray += item->IsInShelf() ? 1 : 0;
    EXPECT_EQ(inTray, 3);
}

TEST_F(ShelfTest, SelectingTheSelectedTabOnlyRestartsTheTimer) {
    EnterSeen();
    OpenItemsTab();
    // Lets the countdown drop first; without the wait a restart could not be told from no change.
    H().StepSeconds(2.0f);
    float before = Shelf()->TimeLeft();
    Shelf()->SelectContent(Tab(shelf::ShelfItemType::Item));
    EXPECT_GT(Shelf()->TimeLeft(), before);
    EXPECT_EQ(Shelf()->CurrentType(), shelf::ShelfItemType::Item);
    EXPECT_TRUE(Row()->object().ActiveSelf());
    EXPECT_FALSE(Row(shelf::ShelfItemType::Character)->object().ActiveSelf());
}

// The room's cast belongs to the shelf: a full return flies every character into the characters'
// tab, and a tap on its slot drops it back into the room onto the floor.
TEST_F(ShelfTest, TheCastGoesIntoTheShelfAndComesBackOut) {
    // Set before the room is entered, since the cast is placed on entering.
    castInShelf_ = true;
    EnterSeen();
    auto characters = world::Level::Instance()->Characters();
    ASSERT_EQ(characters.size(), 2u);
    engine::Forget(Shelf()->ResetItems(false));
    H().StepSeconds(4.0f);
    for (const auto& character : characters) {
        EXPECT_TRUE(character->IsInShelf()) << character->object().Name();
        // The saved state is checked beside the live flag, because the next visit is restored from
        // what was saved.
        EXPECT_EQ(objects::CharacterSave::GetCharacterData(character->IdForSave).TypeState, objects::TypeSaveStateCharacter::InShelf);
    }
    // Another visit: the restore leaves shelf characters shown, and the tray takes them again.
    engine::Forget(frame::AllServices::Container().Single<frame::ISceneLifeTimeController>()->DisposeActiveScene());
    H().Step(2);
    EnterSeen();
    // Fetched again, because the earlier list belongs to the scene that was disposed.
    characters = world::Level::Instance()->Characters();
    ASSERT_EQ(characters.size(), 2u);
    for (const auto& character : characters) {
        EXPECT_TRUE(character->IsInShelf()) << character->object().Name();
        EXPECT_LE(character->transform().Position().y, shelf::GameplayExtensions::BottomYPosition) << character->object().Name();
    }
    // The tray may be open or closed after this second entry. It is opened only if needed, and its
    // slide is given time to end so that the tap below meets a slot at rest.
    if (!Shelf()->IsOpened()) {
        Shelf()->Open();
        H().StepSeconds(0.5f);
    }
    Shelf()->SelectContent(Tab(shelf::ShelfItemType::Character));
    H().StepSeconds(0.5f);
    auto first = characters.front();
    H().Tap(ScreenOf(first->object()));
    // Leaves time for the character to come out of its slot and for its fall to end, which the
    // last check depends on.
    H().StepSeconds(3.0f);
    EXPECT_FALSE(first->IsInShelf());
    EXPECT_TRUE(first->object().ActiveInHierarchy());
    EXPECT_GT(first->transform().Position().y, shelf::GameplayExtensions::BottomYPosition) << "in the room, above the tray";
    EXPECT_FALSE(first->IsFall()) << "landed";
}

}  // namespace

