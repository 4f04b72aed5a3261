/*
 * Checks the adjusters that switch the parents pages between stacked and side-by-side
 * arrangements. A test fakes a screen by pixel size and diagonal, or sets the width of a page,
 * then calls UpdateLayout and reads back column counts, spacings, paddings and child order. Screen
 * values are global engine state, so the fixture resets the engine around each test, and the loops
 * that fake several screens reset it again for each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/render/Screen.h"
#include "engine/ui/BoxLayoutGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "services/parents/layout/CalloutAdjuster.h"
#include "services/parents/layout/ColumnAdjuster.h"
#include "services/parents/layout/FlexibleGrid3in1Adjuster.h"
#include "services/parents/layout/Grid2in1Adjuster.h"
#include "services/parents/layout/TwoOneColumnsAdjuster.h"
#include "toolkit/ui/AdaptiveLayoutGroup.h"

using namespace services;
using engine::Object;
using engine::Screen;
using engine::TextAnchor;
using engine::Transform;

namespace {

class ParentsPageLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Engine::Reset(); }
    void TearDown() override { engine::Engine::Reset(); }

    // Derives the density from the diagonal, so that pixels and inches agree: 2048x1536 has a
    // diagonal of 2560 pixels, which at 10 inches is 256 dpi. The casts come before the
    // multiplications, so the squares are computed in float and cannot overflow an int.
    static void SetScreen(int width, int height, float inches) {
        Screen::SetSize(width, height);
        Screen::SetDpi(std::sqrt(float(width) * width + float(height) * height) / inches);
    }
    static Object Make(const std::string& name, Transform parent = {}, float width = 100) {
        Object o = Object::Create(name);
        o.AddComponent<engine::RectTransform>()->SetSizeDelta({width, 100});
        if (parent) o.transform().SetParent(parent, false);
        return o;
    }
};

// The shape of the screen decides the count: height over width of 2.6 gives one column, 2.0 gives
// two and 1.5 gives three, as do both screens that are wider than high.
TEST_F(ParentsPageLayoutTest, TheThreeColumnGridNarrowsOnUprightLongScreens) {
    struct Case { int width, height, columns; };
    const Case cases[] = {{1000, 2600, 1}, {1000, 2000, 2}, {2000, 1000, 3}, {1000, 1500, 3}, {1500, 1000, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Engine::Reset();
        SetScreen(c.width, c.height, 6);
        Object parent = Make("Page", {}, 1000);
        parent.AddComponent<engine::VerticalLayoutGroup>()->SetPadding({20, 30, 0, 0});
        Object gridObject = Make("Grid", parent.transform());
        auto grid = gridObject.AddComponent<engine::GridLayoutGroup>();
        grid->SetSpacing({10, 10});
        auto tall = Make("Tall", gridObject.transform()).GetComponent<engine::RectTransform>();
        Make("Short", gridObject.transform());
        auto adjuster = gridObject.AddComponent<FlexibleGrid3in1Adjuster>();
        engine::Engine::Frame();
        // The size changes after the only frame of the case, so the height of 240 checked below
        // must come from the explicit UpdateLayout call. The taller child sets the cell height for
        // the whole grid.
        tall->SetSizeDelta({50, 240});
        adjuster->UpdateLayout();
        EXPECT_EQ(grid->ConstraintCount(), c.columns);
        // The page width less the side paddings of 20 and 30 and the gaps between columns is
        // shared out evenly: 950 for one column, 940 / 2 = 470 for two, 930 / 3 = 310 for three.
        EXPECT_FLOAT_EQ(grid->CellSize().x, (1000 - 50 - 10 * (c.columns - 1)) / float(c.columns));
        EXPECT_FLOAT_EQ(grid->CellSize().y, 240);
    }
}

TEST_F(ParentsPageLayoutTest, TheTwoColumnGridTakesOneColumnBelowTwoIdealCells) {
    // Two ideal cells of 400 need 800, so 799 falls to one column and exactly 800 keeps two. The
    // width that counts is the parent's; the grid object itself is 100 wide.
    for (float width : {799.0f, 800.0f}) {
        Object parent = Make("Page", {}, width);
        Object gridObject = Make("Grid", parent.transform());
        auto grid = gridObject.AddComponent<engine::GridLayoutGroup>();
        grid->SetCellSize({300, 120});
        auto adjuster = gridObject.AddComponent<Grid2in1Adjuster>();
        adjuster->_idealCellSize = 400;
        adjuster->UpdateLayout();
        EXPECT_EQ(grid->ConstraintCount(), width < 800 ? 1 : 2) << width;
        EXPECT_EQ(grid->Spacing().y, 48);
        // The cell height assigned above has to survive the update, while the row spacing of 48
        // comes from the adjuster.
        EXPECT_EQ(grid->CellSize().y, 120);
    }
}

TEST_F(ParentsPageLayoutTest, BlocksInterleaveIntoOneColumnAndGoBackInTheirOrder) {
    SetScreen(2340, 1080, 6);
    Object page = Make("Page", {}, 2000);
    // The list sits two levels below the page and keeps its own width of 2000. Only the page width
    // changes below, so it is the page that gets compared with the threshold of 1200.
    Object list = Make("Blocks", Make("Viewport", page.transform(), 2000).transform(), 2000);
    Transform left = Make("Left", list.transform()).transform();
    Transform right = Make("Right", list.transform()).transform();
    for (Transform column : {left, right})
        for (int i = 0; i < 3; ++i) {
            Object block = Make(std::string(column == left ? "L" : "R") + std::to_string(i), column);
            block.AddComponent<engine::VerticalLayoutGroup>();
            block.AddComponent<engine::LayoutElement>();
        }
    auto adjuster = list.AddComponent<TwoOneColumnsAdjuster>();
    adjuster->_switchThreshold = 1200;
    adjuster->_leftContainer = left;
    adjuster->_rightContainer = right;
    auto names = [](Transform column) {
        std::vector<std::string> out;
        for (Transform child : column.Children()) out.push_back(child.object().Name());
        return out;
    };

    page.GetComponent<engine::RectTransform>()->SetSizeDelta({1000, 100});
    adjuster->UpdateLayout();
    // The merged order is neither left then right nor a strict alternation: L0, then R0 and R1,
    // then L1 and L2, then R2. Going back to two columns must undo it exactly.
    EXPECT_EQ(names(left), (std::vector<std::string>{"L0", "R0", "R1", "L1", "L2", "R2"}));
    // The emptied right column is switched off and not destroyed, because its blocks return to it
    // below.
    EXPECT_FALSE(right.object().ActiveSelf());
    EXPECT_EQ(left.GetChild(1).object().GetComponent<engine::VerticalLayoutGroup>()->GetPadding().top, 32);
    // In one column the block has no fixed height, which -1 stands for; side by side the same
    // block gets 448.
    EXPECT_EQ(left.GetChild(1).object().GetComponent<engine::LayoutElement>()->PreferredHeight(), -1);

    page.GetComponent<engine::RectTransform>()->SetSizeDelta({2000, 100});
    adjuster->UpdateLayout();
    EXPECT_EQ(names(left), (std::vector<std::string>{"L0", "L1", "L2"}));
    EXPECT_EQ(names(right), (std::vector<std::string>{"R0", "R1", "R2"}));
    EXPECT_TRUE(right.object().ActiveSelf());
    EXPECT_EQ(right.GetChild(0).object().GetComponent<engine::LayoutElement>()->PreferredHeight(), 448);
    EXPECT_EQ(right.GetChild(0).object().GetComponent<engine::VerticalLayoutGroup>()->GetPadding().bottom, 48);
}

TEST_F(ParentsPageLayoutTest, ColumnsStackOnAnUprightPhoneAndSitSideBySideOnATablet) {
    struct Case { int width, height; float inches; bool stacked; };
    for (const Case& c : {Case{1080, 2340, 6, true}, Case{2048, 1536, 10, false}}) {
        SCOPED_TRACE(c.stacked ? "phone" : "tablet");
        engine::Engine::Reset();
        SetScreen(c.width, c.height, c.inches);
        Object element = Make("Columns");
        auto own = element.AddComponent<toolkit::AdaptiveLayoutGroup>();
        // The picture is created before the text and so starts as child 0. Finding the text there
        // in both cases shows that the adjuster reorders the children.
        auto picture = Make("Picture", element.transform()).AddComponent<engine::VerticalLayoutGroup>();
        auto text = Make("Text", element.transform()).AddComponent<engine::VerticalLayoutGroup>();
        auto adjuster = element.AddComponent<ColumnAdjuster>();
        // Stacked the text goes on top; side by side the picture sits on the right.
        adjuster->_topContainer = text;
        adjuster->_bottomContainer = picture;
        adjuster->_leftContainer = text;
        adjuster->_rightContainer = picture;
        adjuster->UpdateLayout();
        EXPECT_EQ(own->IsVertical(), c.stacked);
        EXPECT_EQ(element.transform().GetChild(0), text->transform());
        EXPECT_EQ(own->GetPadding().bottom, c.stacked ? 60 : 32);
        EXPECT_EQ(picture->GetPadding().top, c.stacked ? 32 : 0);
        EXPECT_EQ(picture->GetPadding().left, c.stacked ? 0 : 21);
    }
}

// Both conditions count: an upright 10 inch tablet and a phone on its side keep the parts side by
// side, and only the upright 6 inch phone stacks them.
TEST_F(ParentsPageLayoutTest, ACalloutStacksOnlyOnAnUprightPhone) {
    struct Case { int width, height; float inches; bool stacked; };
    for (const Case& c : {Case{1080, 2340, 6, true}, Case{1536, 2048, 10, false}, Case{2340, 1080, 6, false}}) {
        engine::Engine::Reset();
        SetScreen(c.width, c.height, c.inches);
        Object element = Make("Callout");
        auto own = element.AddComponent<toolkit::AdaptiveLayoutGroup>();
        auto adjuster = element.AddComponent<CalloutAdjuster>();
        adjuster->_leftContainer = Make("Left", element.transform()).AddComponent<engine::VerticalLayoutGroup>();
        adjuster->_leftHeading = Make("Heading", element.transform()).AddComponent<engine::VerticalLayoutGroup>();
        adjuster->_leftParagraph = Make("Paragraph", element.transform()).AddComponent<engine::VerticalLayoutGroup>();
        adjuster->_rightContainer = Make("Right", element.transform()).AddComponent<engine::VerticalLayoutGroup>();
        adjuster->UpdateLayout();
        EXPECT_EQ(own->IsVertical(), c.stacked) << c.width << "x" << c.height;
        EXPECT_EQ(adjuster->_rightContainer->ChildAlignment(), c.stacked ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight);
        EXPECT_EQ(adjuster->_rightContainer->GetPadding().top, c.stacked ? 16 : 0);
        EXPECT_EQ(adjuster->_leftHeading->ChildAlignment(), c.stacked ? TextAnchor::UpperCenter : TextAnchor::UpperLeft);
    }
}

}  // namespace
