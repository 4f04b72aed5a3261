#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

#include "objects/Item.h"
#include "rooms/kitchen/CocktailMachine.h"
#include "rooms/kitchen/ItemCocktailMachine.h"
#include "rooms/kitchen/KitchenSink.h"
#include "rooms/kitchen/MetalTrash.h"
#include "rooms/kitchen/Oven.h"
#include "tests/rooms/kitchen/MachinesFixture.h"

using namespace engine;

namespace {

class MachinesSceneTest : public MachinesTest {
protected:
    void LoadKitchen() {
        ASSERT_TRUE(H().LoadScene("Kitchen"));
        H().StepSeconds(1);
        ASSERT_TRUE(world::Level::Instance() && world::Level::Instance()->IsBuilt());
    }
    static Ref<world::Cell> CellIn(const std::string& prop, const std::string& cell) {
        Object o = Object::Find(prop + "(Clone)");
        if (!o) o = Object::Find(prop);
        for (auto& c : o.GetComponentsInChildren<world::Cell>(true))
            if (c->object().Name() == cell) return c;
        return {};
    }
};

TEST_F(MachinesSceneTest, TheAuthoredMachinesStartWithoutErrorsAndAFingerTapFillsACup) {
    LogCapture log;
    LoadKitchen();
    auto machine = Object::FindFirst<kitchen::CocktailMachine>();
    ASSERT_TRUE(machine);
    ASSERT_TRUE(Object::FindFirst<kitchen::KitchenSink>());
    ASSERT_TRUE(Object::FindFirst<kitchen::Oven>());
    ASSERT_TRUE(Object::FindFirst<kitchen::MetalTrash>());
    EXPECT_EQ(machine->ItemsInScene().size(), 4u);
    // The cup that starts full is a strawberry one.
    for (auto& cup : machine->ItemsInScene())
        if (cup->ID() == 4) EXPECT_EQ(cup->TypeCocktail(), kitchen::TypeCocktail::Strawberry);

    auto place = CellIn("Milkshake Machine", "cup place vanilla");
    ASSERT_TRUE(place);
    auto cup = ItemNamed("cup3");
    Drop(cup, At(place));
    ASSERT_TRUE(place->GetItem() == cup);

    // A finger on the vanilla button.
    Object button = Object::Find("button_vanilla");
    Vector2 at = ScreenOf(button);
    H().TouchDown(0, at);
    H().Step();
    H().TouchUp(0, at);
    H().StepSeconds(2);
    auto full = place->GetItem();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->GetId(), "food_cocktail_vanilla3");
    for (auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

// Every item the kitchen starts with, the machines' own included, lies between the side walls
// where a finger can reach it.
TEST_F(MachinesSceneTest, EveryAuthoredItemLiesBetweenTheWalls) {
    LoadKitchen();
    auto level = world::Level::Instance();
    const float room = level->transform().Position().x;
    for (auto& item : Object::FindAll<objects::Item>()) {
        auto collider = item->GetComponent<Collider>();
        if (!collider) continue;
        Bounds b = collider->GetBounds();
        EXPECT_LT(b.Min().x - room, level->Length()) << item->object().Name();
        EXPECT_GT(b.Max().x - room, -level->Length()) << item->object().Name();
    }
}

// The props are placed with their templates, which the scene cannot list: an item left in one of
// their cells is there again on the next visit, and the room saves no passing cell.
TEST_F(MachinesSceneTest, AnItemLeftInAPropsCellIsThereOnTheNextVisit) {
    LoadKitchen();
    auto place = CellIn("Kitchen Shelf", "place 1");
    ASSERT_TRUE(place);
    EXPECT_NE(place->IdForSave, INT_MAX);
    Drop(ItemNamed("Pan"), At(place));
    ASSERT_TRUE(place->GetItem() == ItemNamed("Pan"));

    LoadKitchen();
    place = CellIn("Kitchen Shelf", "place 1");
    ASSERT_TRUE(place && place->GetItem());
    EXPECT_EQ(place->GetItem()->object().Name(), "Pan");
    EXPECT_TRUE(place->GetItem()->GetCell() == place);
    for (auto& cell : world::Level::Instance()->Cells()) EXPECT_FALSE(cell->IgnoresItemSave()) << cell->object().Name();
}

}  // namespace
