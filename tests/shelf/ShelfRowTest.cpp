/*
 * Drives the shelf's item row with scripted touches and checks where its objects end up, in a slot
 * or in the room. Each test starts in a kitchen marked as already seen, with the tray then opened
 * on the item tab. Objects are chosen by name from the row's display order, because the room's own
 * item list may be ordered differently. After a gesture the tests step the harness long enough for
 * the motion to finish before they read positions, counts or the row again.
 */
#include <string>
#include <vector>

#include "ShelfFixture.h"
#include "engine/core/Input.h"
#include "shelf/ButtonClean.h"
#include "shelf/ObjectInShelf.h"

using namespace engine;

namespace {

class ShelfRowTest : public ShelfTest {
protected:
    // The order matters: the base creates the harness and points the preferences at the test's
    // folder, EnterSeen writes the seen mark there before loading the room, and opening the tab
    // needs the loaded shelf.
    void SetUp() override {
        ShelfTest::SetUp();
        EnterSeen();
        OpenItemsTab();
    }
    static engine::Ref<objects::Item> ItemNamed(const std::string& name) {
        for (const auto& item : ShelfItems())
            if (item->object().Name() == name) return item;
        // An unknown name gives an empty reference, so callers that dereference the result must
        // pass a name taken from the row.
        return {};
    }
    // Being out of the shelf is not enough: the object must also be active, hang directly under
    // the room's item parent and lie above the band's upper limit. An object still in flight or
    // put inside another one fails.
    static bool InRoom(const engine::Ref<objects::Item>& item) {
        return item && !item->IsInShelf() && item->object().ActiveInHierarchy() &&
               item->transform().Parent() == world::Level::Instance()->ItemParent() &&
               item->transform().Position().y > shelf::GameplayExtensions::BottomYPosition;
    }
    // Takes the object from its slot up into the room and lets go there.
    void PullOut(const engine::Ref<objects::Item>& item) {
        Vector2 at = ScreenOf(item->object());
        H().TouchDown(0, at);
        H().Step();
        Slide(0, at, WorldToScreen(item->transform().Position().x, 0), 30);
        H().StepSeconds(0.3f);
        // The x is read again because the object has moved with the finger since the slide began.
        H().TouchUp(0, WorldToScreen(item->transform().Position().x, 0));
        H().StepSeconds(1.5f);
    }
    static int InTrayCount() {
        int n = 0;
        // An object counts only when it is both flagged as in the shelf and active in the
        // hierarchy; a hidden one is left out.
        for (const auto& item : ShelfItems()) n += item->IsInShelf() && item->object().ActiveInHierarchy() ? 1 : 0;
        return n;
    }
};

TEST_F(ShelfRowTest, ATapThrowsTheObjectIntoTheRoom) {
    auto names = RowOrder();
    ASSERT_EQ(names.size(), 3u);
    auto item = ItemNamed(names[1]);
    H().Tap(ScreenOf(item->object()));
    H().StepSeconds(2.0f);
    EXPECT_TRUE(InRoom(item));
    EXPECT_NEAR(item->transform().LocalScale().x, 1, 1e-3f);
    // RowOrder skips slots whose object is out, so this shows the display order only; the slot
    // itself is checked next.
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{names[0], names[2]})) << "the row closes up";
    EXPECT_TRUE(Row()->Interactor()->SlotOf(item)) << "the slot keeps its place for the next return";
}

TEST_F(ShelfRowTest, ADragPullsTheObjectOutAndASwipeAlongTheBandDoesNot) {
    auto names = RowOrder();
    auto item = ItemNamed(names[0]);
    // Along the band the drag waits: the row scrolls, the object stays.
    Vector2 at = ScreenOf(item->object());
    H().TouchDown(0, at);
    H().Step();
    // The finger moves 7.5 pixels a frame with y unchanged, so nothing in the gesture points up
    // towards the room.
    Slide(0, at, {at.x + 150, at.y}, 20);
    EXPECT_TRUE(item->IsInShelf());
    H().TouchUp(0, {at.x + 150, at.y});
    H().StepSeconds(1.0f);
    EXPECT_TRUE(item->IsInShelf());

    PullOut(ItemNamed(names[0]));
    EXPECT_TRUE(InRoom(item));
    EXPECT_EQ(RowOrder().size(), 2u);
}

struct DropCase {
    const char* what;
    float offset;  // from the slot the drop aims at, world units
    bool first;    // aim at the first slot in the row, else the last
    int expectedIndex;
};

TEST_F(ShelfRowTest, ADropOnTheBandPutsTheObjectBackWhereItWasDropped) {
    // The middle object is the one moved, so both cases change the order: from 0 1 2 to 1 0 2 for
    // the left drop, and to 0 2 1 for the right one.
    const DropCase cases[] = {
        {"left of the first slot", -0.8f, true, 0},
        {"right of every slot", 1.5f, false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rebuilds the room by hand so that the second case doesn't inherit the order left by the
        // first. The framework's own TearDown still follows the last case.
        TearDown();
        SetUp();
        auto names = RowOrder();
        ASSERT_EQ(names.size(), 3u);
        auto item = ItemNamed(names[1]);
        Vector2 at = ScreenOf(item->object());
        H().TouchDown(0, at);
        H().Step();
        Vector2 up = WorldToScreen(item->transform().Position().x, 0);
        Slide(0, at, up, 30);
        ASSERT_FALSE(item->IsInShelf());
        auto aim = ItemNamed(c.first ? names[0] : names[2]);
        // Read only now, with the dragged object out of the row, since its neighbours may have
        // shifted to close the gap.
        Vector3 aimAt = aim->transform().Position();
        Vector2 drop = WorldToScreen(aimAt.x + c.offset, aimAt.y);
        Slide(0, up, drop, 40);
        H().StepSeconds(0.5f);
        H().TouchUp(0, drop);
        H().StepSeconds(1.0f);
        EXPECT_TRUE(item->IsInShelf());
        auto order = RowOrder();
        ASSERT_EQ(order.size(), 3u);
        EXPECT_EQ(order[static_cast<size_t>(c.expectedIndex)], names[1]);
        EXPECT_LE(item->transform().Position().y, shelf::GameplayExtensions::BottomYPosition);
    }
}

TEST_F(ShelfRowTest, TheCleanButtonReturnsOneObjectOnATapAndAllOnAHold) {
    auto names = RowOrder();
    // The comma keeps the wait inside the loop body. Each object's place is looked up after the
    // previous throw has settled, so the tap hits it even if the row has moved.
    for (const auto& name : names) H().Tap(ScreenOf(ItemNamed(name)->object())), H().StepSeconds(1.5f);
    ASSERT_EQ(InTrayCount(), 0);
    OpenItemsTab();
    auto button = H().Find("CleanButton").GetComponent<shelf::ButtonClean>();
    ASSERT_TRUE(button);
    H().StepSeconds(0.2f);
    ASSERT_TRUE(button->IsInteractible()) << "live while objects are in the room";
    Vector2 at = ScreenOf(RectTransform::Of(button->object()));

    H().TouchDown(1, at);
    H().StepSeconds(0.3f);
    H().TouchUp(1, at);
    H().StepSeconds(1.2f);
    EXPECT_EQ(InTrayCount(), 1) << "a tap returns one";

    H().TouchDown(1, at);
    H().StepSeconds(0.5f);
    EXPECT_TRUE(button->IsHold());
    EXPECT_TRUE(Shelf()->IsOpened()) << "a press on the button is no touch on the room";
    // Together with the 0.5 s above, the finger has been down for 1.4 s, and the hold ends while
    // it is still pressed.
    H().StepSeconds(0.9f);
    EXPECT_FALSE(button->IsHold()) << "the hold completed";
    H().TouchUp(1, at);
    H().StepSeconds(1.5f);
    // One object was already back from the tap, so the hold brings the other two.
    EXPECT_EQ(InTrayCount(), 3) << "a hold returns all";
    H().StepSeconds(0.2f);
    EXPECT_FALSE(button->IsInteractible()) << "nothing left to return";
}

// An object shut away behind a closed door (a fridge's shelf) stays there: the return takes what
// can fly back, and the clean button counts only that.
TEST_F(ShelfRowTest, AReturnLeavesAnObjectShutAwayBehindADoor) {
    auto names = RowOrder();
    ASSERT_GE(names.size(), 2u);
    for (const auto& name : names) H().Tap(ScreenOf(ItemNamed(name)->object())), H().StepSeconds(1.5f);
    ASSERT_EQ(InTrayCount(), 0);
    Object closet = Object::Create("closet", world::Level::Instance()->ItemParent());
    auto shut = ItemNamed(names[0]);
    shut->transform().SetParent(closet.transform(), true);
    // Switching off the parent makes the object inactive in the hierarchy while its own active
    // flag stays set.
    closet.SetActive(false);
    // The others go in as well, so that no reachable object is left to make the next check true.
    for (size_t i = 1; i < names.size(); ++i) ItemNamed(names[i])->transform().SetParent(closet.transform(), true);
    EXPECT_FALSE(Shelf()->HasAnyObjectsInScene()) << "nothing the tray could bring back";
    for (size_t i = 1; i < names.size(); ++i) ItemNamed(names[i])->transform().SetParent(world::Level::Instance()->ItemParent(), true);
    EXPECT_TRUE(Shelf()->HasAnyObjectsInScene());

    engine::Forget(Shelf()->ResetItems(false));
    H().StepSeconds(3);
    EXPECT_FALSE(shut->IsInShelf()) << "left behind the door";
    EXPECT_TRUE(shut->transform().Parent() == closet.transform());
    // With three names, two return and the one in the closet stays out.
    EXPECT_EQ(InTrayCount(), static_cast<int>(names.size()) - 1);
}

TEST_F(ShelfRowTest, AnObjectDestroyedInItsSlotTakesTheSlotWithIt) {
    auto names = RowOrder();
    auto item = ItemNamed(names[0]);
    // Taken before the destruction, as the slot can't be reached through the item afterwards.
    Object slotRect = item->transform().Parent().object();
    Object::Destroy(item->object());
    H().Step(2);
    EXPECT_FALSE(slotRect) << "the slot rectangle went with it";
    EXPECT_EQ(RowOrder(), (std::vector<std::string>{names[1], names[2]}));
    // Unlike a throw into the room, which keeps the empty slot for a return, destruction removes
    // the slot from the list.
    EXPECT_EQ(Row()->Interactor()->Parents().size(), 2u);
    // The scene's dispose pass and further returns never reach the gone object.
    EXPECT_NO_THROW(engine::Forget(Row()->DisposeAsync()));
    engine::Forget(Shelf()->ResetItems(false));
    H().StepSeconds(1.0f);
}

}  // namespace

namespace {

TEST_F(ShelfRowTest, WithNothingToReturnTheCleanButtonIsDeadAndIgnoresPresses) {
    auto button = H().Find("CleanButton").GetComponent<shelf::ButtonClean>();
    ASSERT_TRUE(button);
    H().StepSeconds(0.2f);
    EXPECT_FALSE(button->IsInteractible());
    Vector2 at = ScreenOf(RectTransform::Of(button->object()));
    H().TouchDown(1, at);
    // The same 0.3 s press returns an object when one is out in the room; here all three are still
    // in the tray.
    H().StepSeconds(0.3f);
    EXPECT_FALSE(button->IsHold());
    H().TouchUp(1, at);
    H().Step();
    EXPECT_FALSE(Shelf()->MoveInProgress());
    EXPECT_EQ(InTrayCount(), 3);
}

}  // namespace
