/*
 * Checks where layout groups place and size children, and when they do it again. The fixture puts
 * three 100 x 50 items in a 600 x 400 box; each test adds a group to the box, runs a frame so the
 * pending rebuild happens, and compares corners measured from the box's top left. The last test
 * skips the frame and forces the rebuild instead.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"

namespace engine::uitest {
namespace {

class LayoutGroupTest : public UiTest {
protected:
    // The base set-up resets the engine, so it has to run before anything is created. Items are
    // made in index order, which is also their sibling order and so their layout order.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas("Canvas");
        box = MakeRect("Box", canvas->transform(), {}, {600, 400});
        for (int i = 0; i < 3; ++i) items[i] = MakeRect("Item" + std::to_string(i), box->transform(), {}, {100, 50});
    }
    // Top left corners relative to the box's top left, y growing downwards.
    Vector2 Corner(int i) const {
        // Screen rectangles have y at the bottom edge, so the tops are compared. With the box's
        // top at 740, an item with y 690 and height 50 gives 740 - 740 = 0.
        Rect r = items[i]->ScreenRect(), b = box->ScreenRect();
        return {r.x - b.x, (b.y + b.height) - (r.y + r.height)};
    }

    Ref<Canvas> canvas;
    Ref<RectTransform> box;
    Ref<RectTransform> items[3];
};

TEST_F(LayoutGroupTest, RowPlacesChildrenAndColumnAfterTheAxisFlips) {
    auto group = box->object().AddComponent<HorizontalLayoutGroup>();
    // The first two values are the horizontal padding, the last two the vertical.
    group->SetPadding({10, 10, 20, 20});
    group->SetSpacing(5);
    group->SetChildForceExpand(false, false);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(0), {10, 20}));
    // Padding 10, one item of 100 and a gap of 5 make 115; the next is 105 further on.
    EXPECT_TRUE(Near(Corner(1), {115, 20}));
    EXPECT_TRUE(Near(Corner(2), {220, 20}));

    group->SetVertical(true);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(0), {10, 20}));
    // Now the heights add up: 20 + 50 + 5 = 75, then 55 more.
    EXPECT_TRUE(Near(Corner(1), {10, 75}));
    EXPECT_TRUE(Near(Corner(2), {10, 130}));

    // Alignment, then the children sized by the layout and sharing the free space.
    group->SetChildAlignment(TextAnchor::LowerRight);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(2), {600 - 10 - 100, 400 - 20 - 50}));
    group->SetChildControl(true, true);
    group->SetChildForceExpand(true, true);
    Engine::Frame();
    // The width is 600 less 20 of padding. The height is 400 less 40, less two gaps of 5, shared
    // by three: 350 / 3, about 116.7.
    EXPECT_NEAR(items[0]->Size().x, 580, 1e-3f);
    EXPECT_NEAR(items[0]->Size().y, (360 - 10) / 3.0f, 1e-3f);
}

TEST_F(LayoutGroupTest, RebuildsWhenChildrenChangeAndNotOtherwise) {
    auto group = box->object().AddComponent<HorizontalLayoutGroup>();
    group->SetChildForceExpand(false, false);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(1), {100, 0}));

    items[0]->object().SetActive(false);  // activation rebuilds
    Engine::Frame();
    // An inactive child takes up no slot, so Item1 moves to the start.
    EXPECT_TRUE(Near(Corner(1), {0, 0}));
    items[0]->object().SetActive(true);
    items[2]->transform().SetSiblingIndex(0);  // so does a new order
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(2), {0, 0}));
    EXPECT_TRUE(Near(Corner(0), {100, 0}));

    // Between rebuilds children may be moved by hand (a tween, a shuffle) and stay moved.
    items[0]->SetAnchoredPosition(items[0]->AnchoredPosition() + Vector2{0, -30});
    // Anchored y grows upwards, so moving by -30 shows as 30 down in Corner.
    Engine::RunFrames(3);
    EXPECT_TRUE(Near(Corner(0), {100, 30}));

    items[1]->object().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(0), {100, 0}));  // the rebuild puts it back
    // Item2 and Item0 remain; Item1 is left out though still active.
    EXPECT_EQ(group->LaidOutChildren().size(), 2u);

    box->SetSizeDelta({800, 400});  // its own size changed: laid out again for the new size
    group->SetChildAlignment(TextAnchor::UpperRight);
    Engine::Frame();
    // The two items end at the right edge: Item2 at 600, Item0 at 700.
    EXPECT_TRUE(Near(Corner(0), {800 - 100, 0}));
}

TEST_F(LayoutGroupTest, GridFillsRowsAndAFitterSizesTheContent) {
    // Leaves two items for the grid. items[2] no longer refers to a living element, so Corner(2)
    // must not be used from here on.
    Object::Destroy(items[2]->object());
    Engine::Frame();
    auto grid = box->object().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({250, 100});
    grid->SetSpacing({10, 10});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(1);
    auto extra = MakeRect("Item2", box->transform(), {}, {1, 1});
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(0), {0, 0}));
    // One column: a cell of 100 plus a gap of 10.
    EXPECT_TRUE(Near(Corner(1), {0, 110}));
    // The cell size replaces the element's own 1 x 1.
    EXPECT_TRUE(Near(extra->Size(), {250, 100}));

    grid->SetConstraintCount(2);
    auto fitter = box->object().AddComponent<ContentSizeFitter>();
    fitter->SetVerticalFit(FitMode::PreferredSize);
    Engine::Frame();
    // Two columns: a cell of 250 plus a gap of 10. Three items then need two rows, 100 + 10 + 100
    // = 210 high, while the width has no fit set and keeps its 600.
    EXPECT_TRUE(Near(Corner(1), {260, 0}));
    EXPECT_NEAR(box->Size().y, 210, 1e-3f);  // two rows
    EXPECT_NEAR(box->Size().x, 600, 1e-3f);
}

TEST_F(LayoutGroupTest, AGroupSwappedForAnotherInOneFrameTakesOver) {
    auto row = box->object().AddComponent<HorizontalLayoutGroup>();
    row->SetChildForceExpand(false, false);
    Engine::Frame();
    // The new group is added before a frame has run, so the box passes from one to the other
    // without a frame in between.
    Object::Destroy(row);
    auto column = box->object().AddComponent<VerticalLayoutGroup>();
    column->SetChildForceExpand(false, false);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(1), {0, 50}));
    Engine::Frame();  // the old group is gone; the new one still lays out
    items[0]->object().SetActive(false);
    Engine::Frame();
    EXPECT_TRUE(Near(Corner(1), {0, 0}));
}

TEST_F(LayoutGroupTest, ForcedRebuildAppliesAtOnce) {
    auto group = box->object().AddComponent<VerticalLayoutGroup>();
    group->SetChildForceExpand(false, false);
    Layout::ForceRebuild(box);
    EXPECT_NEAR(items[1]->AnchoredPosition().y, -50 - 25, 1e-3f);  // pivot at the centre, 50 down
    // Three items of 50, with no padding or spacing.
    EXPECT_NEAR(Layout::PreferredSize(*box, Axis::Vertical), 150, 1e-3f);
}

}  // namespace
}  // namespace engine::uitest
