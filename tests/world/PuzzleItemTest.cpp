/*
 * Drives PuzzleItem::CheckItem with hand-set demands for colour, shape and tag, then reads the
 * resulting grade through GetFit. One test runs a table of demands against a single red round
 * ball; the other reuses one puzzle to check extra tags and to show that the grade follows the
 * latest check.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/harness/Harness.h"
#include "objects/Item.h"
#include "world/PuzzleItem.h"

using namespace engine;
using world::TypeColor;
using world::TypeShape;
using world::TypeTag;
using Fit = world::Cell::TypeItem;

namespace {

TEST(PuzzleItemTest, AcceptsByColourShapeAndTagAlone) {
    // Declared first so that it is destroyed last, after the handles below.
    Harness harness;
    struct Case {
        const char* name;
        world::PuzzleItem::Color color;
        world::PuzzleItem::Shape shape;
        world::PuzzleItem::Tag tag;
        bool accepted;
        Fit fit;
    };
    // The flag beside each trait makes it strict. The item is Red, so asking for Blue with false
    // is accepted as True, while Blue with true is refused as False; a trait left as {} is not
    // held against the item.
    const Case cases[] = {
        {"asks nothing", {}, {}, {}, true, Fit::Perfect},
        {"all match", {TypeColor::Red, true}, {TypeShape::Circle, true}, {TypeTag::Ball, true}, true, Fit::Perfect},
        {"colour differs, lenient", {TypeColor::Blue, false}, {}, {}, true, Fit::True},
        {"colour differs, strict", {TypeColor::Blue, true}, {}, {}, false, Fit::False},
        {"shape differs, strict", {}, {TypeShape::Square, true}, {}, false, Fit::False},
        {"tag differs, lenient", {}, {}, {TypeTag::Toy, false}, true, Fit::True},
        {"tag differs, strict", {}, {}, {TypeTag::Toy, true}, false, Fit::False},
    };
    Object ball = Object::Create("ball");
    auto item = ball.AddComponent<objects::Item>();
    item->SetColor(TypeColor::Red);
    item->SetShape(TypeShape::Circle);
    item->SetTag(TypeTag::Ball);
    // Far bigger than any cell would take: the size is no part of this check.
    item->SetSize({5000, 5000});
    for (const Case& c : cases) {
        // A fresh puzzle for each row keeps one row's grade out of the next.
        auto puzzle = Object::Create(c.name).AddComponent<world::PuzzleItem>();
        puzzle->_color = c.color;
        puzzle->_shape = c.shape;
        puzzle->_tag = c.tag;
        EXPECT_EQ(puzzle->CheckItem(item), c.accepted) << c.name;
        EXPECT_EQ(puzzle->GetFit(), c.fit) << c.name;
    }
    auto puzzle = Object::Create("none").AddComponent<world::PuzzleItem>();
    EXPECT_FALSE(puzzle->CheckItem({}));
}

TEST(PuzzleItemTest, ExtraTagsAreReadWhenTheItemHasThem) {
    Harness harness;
    auto item = Object::Create("cup").AddComponent<objects::Item>();
    item->SetTag(TypeTag::Dishes);
    // SetTag gave Dishes, so the match below rests on this extra tag.
    item->AddTag(TypeTag::Cocktail);
    auto puzzle = Object::Create("place").AddComponent<world::PuzzleItem>();
    puzzle->_tag = {TypeTag::Cocktail, true};
    EXPECT_TRUE(puzzle->CheckItem(item));
    EXPECT_EQ(puzzle->GetFit(), Fit::Perfect);
    // A refusal after an acceptance leaves the fit at False.
    puzzle->_tag = {TypeTag::Food, true};
    EXPECT_FALSE(puzzle->CheckItem(item));
    EXPECT_EQ(puzzle->GetFit(), Fit::False);
}

}  // namespace
