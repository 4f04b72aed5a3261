/*
 * Sets up a pot, a recipe board and an ingredient bowl in a test kitchen and checks how they work
 * together as items are dropped into the pot. An ingredient goes from the room into the pot, the
 * pot tells the board, and the board ticks its indicators until the meal is made and one puzzle
 * event is sent. EnterKitchen connects the three objects and must come first in each test. Stepped
 * time matters throughout, since swallowing, the red flash, the change of recipe and the bowl's
 * refill each take a while.
 */
#include "KitchenFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/Item.h"
#include "rooms/kitchen/CookingSoup.h"
#include "rooms/kitchen/KitchenBowl.h"
#include "rooms/kitchen/RecipeBoard.h"

using namespace engine;
using kitchen::CookingSoup;
using kitchen::KitchenBowl;
using kitchen::RecipeBoard;

namespace {

// The three references are filled by EnterKitchen; Ticked and Cook rely on that.
class SoupTest : public KitchenPropTest {
protected:
    // Extends the plain item JSON with a sprite and an ingredient component. The object's name is
    // what ItemNamed finds, while kind is what the recipe matches, so "carrot A" and "carrot B"
    // are two objects that both count as "carrot".
    static nlohmann::json Ingredient(int id, const std::string& name, Vector2 at, const std::string& kind) {
        auto item = ItemObject(id, name, at);
        item["components"].push_back({{"type", "Engine.SpriteRenderer"}});
        item["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.Ingredient"}, {"fields", {{"_name", kind}}}});
        return item;
    }

    // The pot's cell at (0, 0), the board at (-6, 3) with one recipe (carrot and potato make a
    // vegetable soup), the bowl at (6, 0); loose ingredients in the room.
    void EnterKitchen() {
        // The ball is a plain item without an ingredient component, which makes it the wrong thing
        // to cook.
        LoadKitchenRoom({CellObject(1, "pot", {0, 0}, {{"_ignoreItemSave", true}})},
                        {Ingredient(2, "carrot A", {4, -3}, "carrot"), Ingredient(3, "potato A", {5, -3}, "potato"),
                         Ingredient(4, "carrot B", {6, -3}, "carrot"), ItemObject(5, "ball", {7, -3})});
        Object bowlObject = PropObject("Bowl", {6, 0});
        bowl_ = bowlObject.AddComponent<KitchenBowl>();
        bowl_->_spawnTransform = Object::Create("spawn", bowlObject.transform()).transform();
        // The tomato is in no recipe, so a bowl that offered any template at random would
        // sometimes fail the check for carrot or potato.
        bowl_->_templates = {TemplateRef("Kitchen/Soup/carrot"), TemplateRef("Kitchen/Soup/potato"), TemplateRef("Kitchen/Soup/tomato")};

        Object boardObject = PropObject("Board", {-6, 3});
        board_ = boardObject.AddComponent<RecipeBoard>();
        board_->_kitchenBowl = bowl_;
        kitchen::Recip recipe;
        recipe.leftIngredient.Name = "carrot";
        recipe.rightIngredient.Name = "potato";
        recipe.templateFinish = TemplateRef("Kitchen/Soup/vegetable_soup");
        // With a single recipe the board can only pick the same one again, which keeps the
        // indicators after a finished meal predictable.
        board_->recips = {recipe};
        // Indicator 0 stands for the left ingredient (carrot), 1 for the right one (potato) and 2
        // for the finished meal. The last value in each entry is isComplite, which Ticked reads.
        for (int i = 0; i < 3; ++i) {
            Object holder = Object::Create("indicator " + std::to_string(i), boardObject.transform());
            Object tick = Object::Create("tick", holder.transform());
            board_->indicators.push_back({holder.transform(), tick.transform(), tick.AddComponent<SpriteRenderer>(), false});
        }
        board_->_mealTransform = Object::Create("meal", boardObject.transform()).transform();
        board_->_foodTransform = Object::Create("food", boardObject.transform()).transform();
        // The finished meal is expected to come to rest at these same local coordinates, 3 and -4.
        board_->_foodTransform.SetLocalPosition({3, -4, 0});

        Object potObject = PropObject("Pot", {0, 0});
        pot_ = potObject.AddComponent<Wired<CookingSoup>>();
        pot_->SetCells({CellNamed("pot")});
        pot_->recipeBoard = board_;
        pot_->kitchenBowl = bowl_;
        pot_->_spriteRenderer = potObject.AddComponent<SpriteRenderer>();
        pot_->_potSpriteRenderer = Object::Create("flash", potObject.transform()).AddComponent<SpriteRenderer>();
        // The flash starts invisible, so any alpha seen later was put there by the pot.
        pot_->_potSpriteRenderer->SetAlpha(0);
        // After this wait the bowl already has an ingredient on offer, which the tests check
        // before they use it.
        H().StepSeconds(3.5f);
    }
    bool Ticked(int i) const { return board_->indicators[static_cast<size_t>(i)].isComplite; }
    // Into the pot, swallowed and told to the board.
    void Cook(const std::string& name) {
        Drop(ItemNamed(name), "pot");
        H().StepSeconds(1.8f);
    }

    Ref<KitchenBowl> bowl_;
    Ref<RecipeBoard> board_;
    Ref<Wired<CookingSoup>> pot_;
};

TEST_F(SoupTest, TwoIngredientsMakeTheMealWhichFliesOntoTheTable) {
    EnterKitchen();
    // The bowl offers one of the recipe's two.
    ASSERT_TRUE(bowl_->_currentItem);
    std::string offered = bowl_->_currentItem->object().Name();
    // Either ingredient of the recipe is a valid offer, so the check accepts both.
    EXPECT_TRUE(offered == "carrot" || offered == "potato") << offered;
    EXPECT_EQ(bowl_->_currentItem->transform().Parent(), bowl_->_spawnTransform);

    Cook("carrot A");
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(Ticked(1));
    // The pot must let go of what it swallowed, or the next Cook would have nowhere to drop its
    // item.
    EXPECT_FALSE(CellNamed("pot")->GetItem());
    // The same one again ticks again and still waits for the other.
    Cook("carrot B");
    EXPECT_TRUE(Ticked(0));
    EXPECT_FALSE(Ticked(2));
    EXPECT_TRUE(PuzzleEvents().empty());

    Cook("potato A");
    EXPECT_TRUE(Ticked(2));
    // The recipe counts as complete as soon as both ingredients are in, while the meal and the
    // event only follow after the tick's pulse.
    EXPECT_TRUE(board_->IsComplited());
    // The meal's tick pulses first; then the meal shows up and the event is sent.
    H().StepSeconds(1.8f);
    EXPECT_EQ(PuzzleEvents(), std::vector<std::string>{"game_cooking1"});
    EXPECT_TRUE(HasSceneAndRoom());
    H().StepSeconds(1);
    // Instances made from a template carry the template's name plus "(Clone)", so this finds the
    // spawned meal and not the template.
    Object meal = Object::Find("vegetable_soup(Clone)");
    ASSERT_TRUE(meal);
    Vector3 at = meal.transform().LocalPosition();
    EXPECT_NEAR(at.x, 3, 1e-4f);
    EXPECT_NEAR(at.y, -4, 1e-4f);
    // The next recipe (the only one again) drops in with clear indicators.
    H().StepSeconds(7);
    EXPECT_FALSE(Ticked(0));
    EXPECT_FALSE(Ticked(2));
    // Dealing the next recipe must not send the event a second time.
    EXPECT_EQ(PuzzleEvents().size(), 1u);
}

TEST_F(SoupTest, AnythingElseIsSwallowedWithTheRedFlashAndTheBoardWaits) {
    EnterKitchen();
    Cook("ball");
    EXPECT_FALSE(Ticked(0));
    EXPECT_FALSE(Ticked(1));
    EXPECT_FALSE(pot_->isCorrect);
    // The flash stays up a second after fading in.
    EXPECT_GT(pot_->_potSpriteRenderer->Alpha(), 0.5f);
    // Cook has already used 1.8 s, so two more cover the second at full strength and the fade out.
    H().StepSeconds(2);
    EXPECT_FLOAT_EQ(pot_->_potSpriteRenderer->Alpha(), 0);
    // The pot takes the next one.
    Cook("potato A");
    EXPECT_TRUE(Ticked(1));
}

// The carrot goes in while the board is still busy with the finished recipe. It must neither be
// lost nor complete the old recipe again: the board keeps it and ticks indicator 0 once the next
// recipe is in place.
TEST_F(SoupTest, AnIngredientWhileTheFinishedRecipeMakesWayCountsOnceForTheNextAndDoesNotCompleteAgain) {
    EnterKitchen();
    Cook("carrot A");
    Cook("potato A");
    // If the board were already done here, the second carrot would be an ordinary first ingredient
    // and the test would prove nothing.
    ASSERT_TRUE(board_->IsCompleting());
    Cook("carrot B");
    H().StepSeconds(8);
    EXPECT_FALSE(board_->IsCompleting());
    EXPECT_TRUE(Ticked(0)) << "the carrot waited for the next recipe";
    EXPECT_FALSE(Ticked(1));
    EXPECT_FALSE(Ticked(2));
    EXPECT_EQ(PuzzleEvents().size(), 1u);
}

TEST_F(SoupTest, AnIngredientThatComesBackFromThePotIsSeenAgain) {
    EnterKitchen();
    auto carrot = ItemNamed("carrot A");
    Cook("carrot A");
    H().StepSeconds(4);
    // Back in the room means more than being reparented: scale and alpha must both return to 1, or
    // the carrot would be there but too small or too faint to see.
    EXPECT_TRUE(carrot->transform().Parent() == Room()->ItemParent());
    EXPECT_NEAR(carrot->transform().LocalScale().x, 1, 1e-4f);
    EXPECT_FLOAT_EQ(carrot->GetComponent<SpriteRenderer>()->Alpha(), 1);
}

TEST_F(SoupTest, TheBowlOffersANewIngredientASecondAfterTheOfferedOneIsCarriedAway) {
    EnterKitchen();
    auto offered = bowl_->_currentItem;
    ASSERT_TRUE(offered);
    // The finger goes down and the item is moved directly, without a release, so the bowl has to
    // notice the ingredient leaving while it is still held.
    offered->Drag()->OnDown().Invoke(finger_);
    offered->transform().SetPosition({6, -2, 0});
    H().Step();
    EXPECT_FALSE(bowl_->_currentItem);
    // The two waits bracket the one-second delay: nothing new after 0.9 s, a new ingredient after
    // 0.9 + 0.2 = 1.1 s.
    H().StepSeconds(0.9f);
    EXPECT_FALSE(bowl_->_currentItem);
    H().StepSeconds(0.2f);
    ASSERT_TRUE(bowl_->_currentItem);
    EXPECT_FALSE(bowl_->_currentItem == offered);
    // Lifts the finger so that the drag begun above does not stay open when the test ends.
    Release(offered, {0, 0});
}

}  // namespace
