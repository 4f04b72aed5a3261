/*
 * Plays the milkshake machine through whole rounds in a small room built from JSON. A cup dropped
 * on a filling place is swapped for a full one when the button over that place is pressed, and
 * full cups carried to the order cells are judged for the puzzle. LoadMachine has to run first in
 * a fixture test, because it builds the room and sets the machine pointer the other steps use.
 * Further cases cover dirty cups, cabinet refills after the bin and remaking a cup from its
 * parameters. The table of likes is tested on a bare object without a room.
 */
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "objects/Item.h"
#include "objects/ItemStatusForCharacters.h"
#include "rooms/kitchen/CocktailMachine.h"
#include "rooms/kitchen/CoctailCell.h"
#include "rooms/kitchen/Dishes.h"
#include "rooms/kitchen/ItemCocktailMachine.h"
#include "rooms/kitchen/LikeTables.h"
#include "tests/rooms/kitchen/MachinesFixture.h"
#include "world/MiniGame.h"

using namespace engine;
using kitchen::CocktailMachine;
using kitchen::ItemCocktailMachine;
using kitchen::TypeCocktail;

namespace {

// Fixture around one machine. The tests find cells by object name, so place0, order0, cabinet0 and
// the like must keep their spelling.
class CocktailMachineTest : public MachinesTest {
protected:
    // Three cup places (-6, -4, -2), the order cells (4 choco, 6 strawberry, 8 vanilla, and
    // with extraOrder a fourth at 10 wanting choco), a cabinet cell at -9 and loose cups.
    void LoadMachine(nlohmann::json cups, bool extraOrder = false, int cabinetsCount = 1) {
        AddCupTemplates();
        nlohmann::json children = nlohmann::json::array(), cells = nlohmann::json::array(), places = nlohmann::json::array();
        for (int i = 0; i < 3; ++i) {
            // Component ids are offsets from the object id, so that fields can point at them:
            // place 0 is object 10, cell 110, CoctailCell 210 and Skeleton 310. Orders use 20 and
            // up, cabinets 30 and up, and buttons 40 to 42, so a new object needs a number outside
            // these ranges and their offsets.
            int id = 10 + i;
            auto place = CellObject(id, "place" + std::to_string(i), {-6.0f + 2 * i, 0}, {{"_tag", {{"typeTag", 13}, {"onlyTrueObject", true}}}});
            place["components"].push_back({{"type", "Engine.Skeleton"}, {"id", id + 300}, {"fields", {{"skeletonData", "skeletons/kitchen_cocktail_place.json"}}}});
            place["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.CoctailCell"}, {"id", id + 200}, {"fields", {{"_skeletonAnimation", id + 300}}}});
            children.push_back(place);
            cells.push_back(id + 100);
            places.push_back(id + 200);
        }
        int orders = extraOrder ? 4 : 3;
        for (int i = 0; i < orders; ++i) {
            int id = 20 + i;
            auto order = CellObject(id, "order" + std::to_string(i), {4.0f + 2 * i, 0});
            // The wanted flavour cycles through 1, 2, 3 by index: order 3 gives 3 % 3 + 1 = 1, the
            // same as order 0.
            order["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.ShelfCocktailMachine"}, {"fields", {{"typeCocktail", i % 3 + 1}}}});
            children.push_back(order);
            cells.push_back(id + 100);
        }
        nlohmann::json cabinets = nlohmann::json::array();
        for (int i = 0; i < cabinetsCount; ++i) {
            int id = 30 + i;
            children.push_back(CellObject(id, "cabinet" + std::to_string(i), {-9.0f - 2 * i, 3}));
            cabinets.push_back(id + 100);
        }
        // Button i shares its x with place i (-6, -4, -2) and sits two units higher. Its sprite
        // has alpha 0, so it cannot be seen, while the collider is still there.
        for (int i = 0; i < 3; ++i)
            children.push_back({{"id", 40 + i}, {"name", "button" + std::to_string(i)}, {"position", {-6.0f + 2 * i, 2, 0}},
                                {"components", {{{"type", "Engine.SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, 0}}}}},
                                                {{"type", "Engine.BoxCollider"}}}}});
        nlohmann::json listed = nlohmann::json::array();
        // The machine's list refers to the item component, whose id is the cup's object id plus
        // 150, so cup 1 is listed as 151.
        for (auto& cup : cups) listed.push_back(cup["id"].get<int>() + 150);
        std::vector<std::string> templates;
        // Templates are listed in order of kind, Cup1 to Cup5. A request for kind 9 therefore
        // finds none in the restore test.
        for (int c = 1; c <= 5; ++c) templates.push_back("MachinesTest/Cup" + std::to_string(c));
        nlohmann::json machine = {
            {"name", "Machine"},
            {"components",
             {{{"type", "Sandbox.Gameplay.Items.ItemGenerator"}},
              {{"type", "Sandbox.Gameplay.Kichen.CocktailMachine"},
               {"id", 900},
               {"fields",
                {{"_cells", cells},
                 {"_coctailCells", places},
                 {"_templatesCocktail", templates},
                 {"_spawnPositions", {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                 {"_itemsInScene", listed},
                 {"cabinets", cabinets},
                 {"_buttonChoco", 40},
                 {"_buttonStrawberry", 41},
                 {"_buttonVanilla", 42},
                 {"_foodColor", {{0.4, 0.2, 0.1, 1}, {1, 0.5, 0.6, 1}, {1, 1, 0.9, 1}}},
                 {"_force", 0.3}}}}}},
            {"children", children}};
        nlohmann::json bin = {{"name", "Bin"},
                              {"position", {12, 0, 0}},
                              {"components", {{{"type", "Sandbox.Gameplay.Level1.MetalTrash"}, {"fields", {{"_cells", {170}}}}}}},
                              {"children", {CellObject(70, "bin cell", {0, 0})}}};
        LoadPropRoom(nlohmann::json::array(), cups, false, nlohmann::json::array({machine, bin}));
        machine_ = Object::Find("Machine").GetComponent<CocktailMachine>();
        ASSERT_TRUE(machine_);
    }
    static nlohmann::json ThreeCups() {
        return {Cup(1, "cupA", {-12, 2}, 1), Cup(2, "cupB", {-14, 2}, 2), Cup(3, "cupC", {-16, 2}, 3)};
    }
    // Puts the cup into the place, taps the button above and waits out the filling.
    Ref<objects::Item> Fill(Ref<objects::Item> cup, int place) {
        // The returned item is whatever the place holds afterwards. On success that is a new
        // object and the ref passed in has gone null, so callers must go on with the return value;
        // if the cup was thrown out, the result is null.
        Drop(cup, At(CellNamed("place" + std::to_string(place))));
        machine_->PressButton(place);
        H().StepSeconds(1.5f);
        return CellNamed("place" + std::to_string(place))->GetItem();
    }
    static TypeCocktail Content(Ref<objects::Item> item) { return item->GetComponent<ItemCocktailMachine>()->TypeCocktail(); }

    Ref<CocktailMachine> machine_;
};

TEST_F(CocktailMachineTest, ThreeFilledCupsOfTheWantedFlavoursOnTheOrderCellsFinishThePuzzle) {
    LoadMachine(ThreeCups());
    std::vector<Ref<objects::Item>> full;
    const char* names[] = {"cupA", "cupB", "cupC"};
    // The id is built from flavour and cup kind: button 1 is strawberry and cupB is kind 2, which
    // gives food_cocktail_strawberry2.
    const char* ids[] = {"food_cocktail_choco1", "food_cocktail_strawberry2", "food_cocktail_vanilla3"};
    for (int i = 0; i < 3; ++i) {
        auto empty = ItemNamed(names[i]);
        auto cup = Fill(empty, i);
        ASSERT_TRUE(cup) << i;
        // The emptied cup is gone for good; the full one stands in the place.
        EXPECT_FALSE(empty) << i;
        EXPECT_EQ(cup->GetId(), ids[i]);
        EXPECT_EQ(Content(cup), static_cast<TypeCocktail>(i + 1));
        EXPECT_TRUE(cup->CheckTypeTag(world::TypeTag::Food));
        EXPECT_EQ(machine_->GetCellStatus(CellNamed("place" + std::to_string(i))), world::TypeCellStatus::FilledTrue);
        EXPECT_FLOAT_EQ(cup->GetFoodColor().g, i == 0 ? 0.2f : i == 1 ? 0.5f : 1.0f);
        full.push_back(cup);
    }
    EXPECT_EQ(machine_->ItemsInScene().size(), 3u);
    // The clean cup's own table follows the machine's row once the new cup starts.
    auto likes = full[2]->GetComponent<objects::ItemStatusForCharacters>();
    EXPECT_EQ(likes->GetPreferredItem(objects::TypeCharacter::Duko), objects::TypePreferredItem::Like);
    // For the same kind 3 and vanilla, the table test below reads Dislike for Wenda straight after
    // ApplyCocktail. None here shows that the clean cup's table was written later and wins.
    EXPECT_EQ(likes->GetPreferredItem(objects::TypeCharacter::Wenda), objects::TypePreferredItem::None);

    // Two right cups are left for 2 s, longer than the 1.2 s in which the full set completes
    // below, so the zero is a real refusal and not a check still running.
    for (int i = 0; i < 2; ++i) Drop(full[i], At(CellNamed("order" + std::to_string(i))));
    H().StepSeconds(2);
    EXPECT_EQ(machine_->Completions(), 0);
    Drop(full[2], At(CellNamed("order2")));
    H().StepSeconds(1.2f);
    EXPECT_EQ(machine_->Completions(), 1);
    EXPECT_TRUE(machine_->GetMiniGame()->IsComplited());
    // The milkshake machine reports no puzzle event of its own.
    EXPECT_EQ(PuzzleEvents("game_cooking1"), 0);
}

TEST_F(CocktailMachineTest, ACompletionDoesNotStartTwiceWithinItsShowButAgainAfterIt) {
    LoadMachine(ThreeCups());
    std::vector<Ref<objects::Item>> full;
    const char* names[] = {"cupA", "cupB", "cupC"};
    for (int i = 0; i < 3; ++i) full.push_back(Fill(ItemNamed(names[i]), i));
    for (int i = 0; i < 3; ++i) Drop(full[i], At(CellNamed("order" + std::to_string(i))), 0.2f);
    // Stops on the very frame the completion is counted, with 200 frames as a limit, so that the
    // moves below begin while the show is still running.
    for (int frame = 0; frame < 200 && machine_->Completions() == 0; ++frame) H().Step();
    ASSERT_EQ(machine_->Completions(), 1);
    EXPECT_TRUE(machine_->LevelComplite());
    // Taken off and put back at once: its check ends inside the show and does not complete.
    Drop(full[0], {0, 3}, 0.05f);
    Drop(full[0], At(CellNamed("order0")), 0.05f);
    H().StepSeconds(1.5f);
    EXPECT_EQ(machine_->Completions(), 1);
    EXPECT_FALSE(machine_->LevelComplite());
    // After the show the same move completes again.
    Drop(full[0], {0, 3}, 0.05f);
    Drop(full[0], At(CellNamed("order0")), 0.05f);
    H().StepSeconds(1.5f);
    EXPECT_EQ(machine_->Completions(), 2);
}

TEST_F(CocktailMachineTest, TheCountMustBeExactlyThreeRightCups) {
    // Four order cells holding right cups: four is not three.
    LoadMachine({Cup(1, "cupA", {-12, 2}, 1), Cup(2, "cupB", {-14, 2}, 2), Cup(3, "cupC", {-16, 2}, 3), Cup(4, "cupD", {-18, 2}, 4)}, true);
    auto a = Fill(ItemNamed("cupA"), 0);
    // Cup A has to leave place 0 first, because cup D is filled there later.
    Drop(a, At(CellNamed("order0")), 0.1f);
    auto b = Fill(ItemNamed("cupB"), 1);
    Drop(b, At(CellNamed("order1")), 0.1f);
    // D and C are both filled before either is delivered. A fill takes 1.5 s here, and D alone
    // would already make three right cups (orders 0, 1 and 3), so C must follow at once to bring
    // the count to four before it is judged.
    auto d = Fill(ItemNamed("cupD"), 0);
    auto c = Fill(ItemNamed("cupC"), 2);
    ASSERT_TRUE(a && b && c && d);
    Drop(d, At(CellNamed("order3")), 0.1f);
    Drop(c, At(CellNamed("order2")), 0.1f);
    H().StepSeconds(2);
    EXPECT_EQ(machine_->Completions(), 0);
    EXPECT_EQ(machine_->GetMiniGame()->IsComplited(), false);
}

TEST_F(CocktailMachineTest, ADirtyCupIsThrownOutAndAnEmptyPlaceOrAMissingAnimationFillsNothingWrong) {
    LoadMachine(ThreeCups());
    // A tap over an empty place does nothing.
    machine_->PressButton(1);
    H().StepSeconds(1.5f);
    EXPECT_FALSE(CellNamed("place1")->GetItem());

    // A dirty cup is not let into the place (the cell asks for a clean cup)...
    auto dirty = ItemNamed("cupA");
    dirty->GetComponent<kitchen::Dishes>()->SetDishesStatus(objects::TypeSpetialItemStatus::Spetial);
    // The dirty status takes away the Cocktail tag, and with it the fit for the filling place.
    EXPECT_FALSE(dirty->CheckTypeTag(world::TypeTag::Cocktail));
    Drop(dirty, At(CellNamed("place0")));
    EXPECT_FALSE(CellNamed("place0")->GetItem() == dirty);
    // ...and one put in by other means is thrown out instead of filled.
    CellNamed("place0")->SetItem(dirty, true, false);
    machine_->PressButton(0);
    H().StepSeconds(1.5f);
    EXPECT_FALSE(CellNamed("place0")->GetItem());
    // A filled cup is destroyed, so a ref that is still valid and a content of None together show
    // that the dirty one was put out and not converted.
    ASSERT_TRUE(dirty);
    EXPECT_EQ(Content(dirty), TypeCocktail::None);

    // Without its filling animation the place still gives the full cup, at once.
    CellNamed("place1")->GetComponent<kitchen::CoctailCell>()->SkeletonAnimation()->SetData(std::shared_ptr<const SkeletonData>{});
    auto cup = Fill(ItemNamed("cupB"), 1);
    ASSERT_TRUE(cup);
    EXPECT_EQ(cup->GetId(), "food_cocktail_strawberry2");
}

TEST_F(CocktailMachineTest, ACupInTheBinMakesTheMachineRefillTheCabinetsWithTheMissingKinds) {
    // Kinds 1, 3 and 5 are present, so 2 and 4 are missing, and there are two cabinet cells to
    // take them.
    LoadMachine({Cup(1, "cupA", {-12, 2}, 1), Cup(3, "cupC", {-16, 2}, 3), Cup(5, "cupE", {-18, 2}, 5)}, false, 2);
    machine_->SpawnItemCabinet();
    H().Step();
    auto first = CellNamed("cabinet0")->GetItem();
    auto second = CellNamed("cabinet1")->GetItem();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetComponent<ItemCocktailMachine>()->ID(), 2);
    EXPECT_EQ(second->GetComponent<ItemCocktailMachine>()->ID(), 4);
    EXPECT_EQ(first->GetId(), "item_cup2");
    // Each new cup went through its cell's fit test like a dropped one.
    EXPECT_EQ(CellNamed("cabinet0")->GetFit(), world::Cell::TypeItem::Perfect);
    EXPECT_EQ(CellNamed("cabinet1")->GetFit(), world::Cell::TypeItem::Perfect);
    EXPECT_EQ(machine_->ItemsInScene().size(), 5u);
    // A cup thrown into the metal bin leaves the machine's list and comes back in the cabinet.
    CellNamed("cabinet1")->ClearCell(second);
    Drop(second, {-14, 3}, 0.1f);
    auto thrown = ItemNamed("cupE");
    // The bin takes kind 5 away, which makes 5 the one missing kind. SpawnItemCabinet is not
    // called here; the refill comes from the machine itself.
    Drop(thrown, {12, 0}, 1.5f);
    auto back = CellNamed("cabinet1")->GetItem();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetComponent<ItemCocktailMachine>()->ID(), 5);
    EXPECT_EQ(machine_->ItemsInScene().size(), 5u);
    // With all five kinds about, nothing more comes.
    CellNamed("cabinet0")->ClearCell(first);
    machine_->SpawnItemCabinet();
    EXPECT_FALSE(CellNamed("cabinet0")->GetItem());
}

}  // namespace

namespace {

TEST_F(CocktailMachineTest, TheRestoreMakesTheCupAgainAndTheListedCupOfItsKindGoes) {
    LoadMachine(ThreeCups());
    auto listed = ItemNamed("cupC");
    // The parameters give kind 3 with flavour 3, and cupC is the listed cup of kind 3, so it is
    // the one that has to go.
    auto item = machine_->ForcedGenerate(objects::ItemGenerateParams{3, 3, 1, 0, "food_cocktail_vanilla3"});
    ASSERT_TRUE(item);
    EXPECT_EQ(item->GetId(), "food_cocktail_vanilla3");
    EXPECT_EQ(Content(item), TypeCocktail::Vanilla);
    H().Step();
    EXPECT_FALSE(listed);
    EXPECT_EQ(machine_->ItemsInScene().size(), 3u);
    // A kind the machine has no template for is logged and makes nothing.
    LogCapture log;
    EXPECT_FALSE(machine_->ForcedGenerate(objects::ItemGenerateParams{9, 1, 1, 0, "food_cocktail_choco9"}));
    EXPECT_TRUE(log.ContainsPart("no cup template"));
}

TEST(CocktailLikeTable, EachFlavourAndKindHasItsRowAndOtherValuesChangeNothing) {
    Harness harness;
    Object o = Object::Create("cup");
    auto likes = o.AddComponent<objects::ItemStatusForCharacters>();
    using P = objects::TypePreferredItem;
    using C = objects::TypeCharacter;
    struct Case {
        int id;
        TypeCocktail flavour;
        C who;
        P expected;
    } cases[] = {{1, TypeCocktail::Choco, C::Duko, P::Dislike},     {3, TypeCocktail::Vanilla, C::Wenda, P::Dislike},
                 {4, TypeCocktail::Vanilla, C::Gilla, P::Like},     {5, TypeCocktail::Strawberry, C::Yarlo, P::None},
                 {2, TypeCocktail::Strawberry, C::Pirra, P::Dislike}, {5, TypeCocktail::Vanilla, C::Mirsel, P::Dislike}};
    // The same component is used for all six cases, so a size that stays at 11 shows that a new
    // row replaces the old entries instead of adding to them.
    for (const auto& c : cases) {
        ASSERT_TRUE(kitchen::LikeTables::ApplyCocktail(likes, c.id, c.flavour));
        EXPECT_EQ(likes->_statusForCharacters.size(), 11u);
        EXPECT_EQ(likes->GetPreferredItem(c.who), c.expected) << c.id << " " << static_cast<int>(c.flavour);
    }
    auto before = likes->_statusForCharacters.size();
    // Kind 6 lies past the last kind and None has no flavour row, so both are refused with false.
    EXPECT_FALSE(kitchen::LikeTables::ApplyCocktail(likes, 6, TypeCocktail::Choco));
    EXPECT_FALSE(kitchen::LikeTables::ApplyCocktail(likes, 2, TypeCocktail::None));
    EXPECT_EQ(likes->_statusForCharacters.size(), before);
    EXPECT_EQ(likes->GetPreferredItem(C::Mirsel), P::Dislike);
}

}  // namespace
