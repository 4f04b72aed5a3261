/*
 * Feeds produce into a hand-built ice cream machine and checks what it makes, how its five stars
 * light up, how a round ends and how the cup wheel turns. EnterKitchen has to run first in a
 * machine test, because it builds the room and sets machine_, which the other helpers read. Feed
 * then drops a numbered piece of produce into the funnel and lets time pass, and Stars and
 * IceCreams read the outcome. Progress stays on the machine, so feeds within one test add up. The
 * last test drives a single star without a machine.
 */
#include "KitchenFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "objects/Item.h"
#include "rooms/kitchen/IceCream.h"
#include "rooms/kitchen/IceCreamMachine.h"
#include "rooms/kitchen/IceCreamStar.h"

using namespace engine;
using kitchen::IceCreamMachine;
using kitchen::IceCreamStar;

namespace {

class IceCreamMachineTest : public KitchenPropTest {
protected:
    static nlohmann::json Produce(int id, const std::string& name, Vector2 at, const std::string& kind) {
        auto item = ItemObject(id, name, at);
        item["components"].push_back({{"type", "Engine.SpriteRenderer"}});
        // The kind goes into "_name", apart from the object's own name, so several pieces with
        // different names can be the same fruit.
        item["components"].push_back({{"type", "Sandbox.Gameplay.Kichen.IceMashineIDItem"}, {"fields", {{"_name", kind}}}});
        return item;
    }

    // The funnel's cell at (0, 0) over the machine, five stars; the produce lies in the room.
    void EnterKitchen(int cups = 0) {
        nlohmann::json items = nlohmann::json::array();
        // Tests pick produce by index: 0, 1, 4 and 5 are bananas, 2 a strawberry, 3 a cherry, 6
        // the tomato and 7 the apple.
        const char* kinds[] = {"banana", "banana", "strawberry", "cherry", "banana", "banana", "tomato", "apple"};
        // Ids run from 2 to 9, since the funnel cell already has id 1.
        for (int i = 0; i < 8; ++i) items.push_back(Produce(2 + i, "produce " + std::to_string(i), {4.0f + static_cast<float>(i), -3}, kinds[i]));
        LoadKitchenRoom({CellObject(1, "funnel", {0, 0}, {{"_ignoreItemSave", true}})}, items);
        Object o = PropObject("IceCreamMachine", {0, -1});
        machine_ = o.AddComponent<Wired<IceCreamMachine>>();
        machine_->SetCells({CellNamed("funnel")});
        machine_->iceCreamTemplate = TemplateRef("Kitchen/IceCream/ice_cream");
        machine_->_targetCupPosition = Object::Create("spout", o.transform()).transform();
        machine_->_targetCupPosition.SetLocalPosition({2, -1, 0});
        machine_->_whel = Object::Create("wheel", o.transform()).transform();
        machine_->_whel.SetLocalPosition({2, -3, 0});
        // Cups around the wheel, one every 90 degrees anticlockwise from the top: the next one
        // comes up under the spout as the wheel turns clockwise.
        for (int i = 0; i < cups; ++i) {
            Object cup = Object::Create("cup " + std::to_string(i), machine_->_whel);
            // Cup 0 sits at (0, 2) on the wheel, cup 1 at (-2, 0) and cup 3 at (2, 0). With the
            // wheel at (2, -3), the top cup is at (2, -1), exactly the spout's place.
            float a = 1.5707963f * static_cast<float>(i);
            cup.transform().SetLocalPosition({-2 * std::sin(a), 2 * std::cos(a), 0});
            machine_->_cups.push_back(cup);
        }
        machine_->_speedWhel = 90;
        kitchen::IceCreamItem banana;
        banana.id = "banana";
        banana.eventID = "ice_cream_banana";
        banana.position = {0, 0.4f};
        banana.particleColor = {1, 0.9f, 0.2f, 1};
        // Banana alone gets an entry; the strawberry and tomato fed below are still expected to
        // give an ice cream.
        machine_->_iceCreamHeadSprite = {banana};
        for (int i = 0; i < 5; ++i) {
            Object star = Object::Create("star " + std::to_string(i), o.transform());
            star.AddComponent<SpriteRenderer>();
            machine_->_iceCreamStars.push_back(star.AddComponent<IceCreamStar>());
        }
        H().Step(2);
    }
    // The produce is used up by number, so a test feeds a different index each time. The default
    // wait is long enough for the ice cream to exist on return.
    void Feed(int produce, float wait = 1.5f) {
        Drop(ItemNamed("produce " + std::to_string(produce)), "funnel");
        H().StepSeconds(wait);
    }
    std::vector<int> Stars() const {
        std::vector<int> states;
        for (auto& star : machine_->_iceCreamStars) states.push_back(star->State());
        return states;
    }
    int IceCreams() const { return static_cast<int>(Object::FindAll<kitchen::IceCream>().size()); }

    // Empty until EnterKitchen has run.
    Ref<Wired<IceCreamMachine>> machine_;
};

TEST_F(IceCreamMachineTest, FiveCountedFruitsLightTheStarsAndFinishTheGame) {
    EnterKitchen();
    Feed(0);
    EXPECT_EQ(IceCreams(), 1);
    auto made = Object::FindAll<kitchen::IceCream>()[0];
    EXPECT_EQ(made->GetComponent<objects::Item>()->GetId(), "ice_cream_banana");
    // Eaten, it scatters its flavour's colour; so does the one the room makes again on re-entry.
    EXPECT_EQ(made->GetComponent<objects::Item>()->GetFoodColor(), (Color{1, 0.9f, 0.2f, 1}));
    // The forced ice cream is asked for by fruit kind, "banana", not by the item id
    // "ice_cream_banana" that the finished item carries.
    objects::ItemGenerateParams again;
    again.Name = "banana";
    auto remade = machine_->ForcedGenerate(again);
    ASSERT_TRUE(remade);
    EXPECT_EQ(remade->GetFoodColor(), (Color{1, 0.9f, 0.2f, 1}));
    // The extra ice cream has to go, or the count of 4 further down, one for each feed, would be
    // 5.
    Object::Destroy(remade->object());
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(Stars(), (std::vector<int>{2, 0, 0, 0, 0}));
    Feed(1);
    Feed(2);
    // Three of five on five stars: 0.6 x 5 = 3 stars, the newest on its second picture.
    EXPECT_EQ(Stars(), (std::vector<int>{3, 3, 2, 0, 0}));
    // A tomato makes a tomato ice cream but does not count.
    Feed(6);
    EXPECT_EQ(IceCreams(), 4);
    EXPECT_EQ(machine_->_progress, 3);
    // The cherry is the fourth counted fruit, so the round is still open; the banana after it is
    // the fifth.
    Feed(3);
    EXPECT_FALSE(machine_->IsComplited());
    Feed(4);
    EXPECT_TRUE(machine_->IsComplited());
    EXPECT_TRUE(machine_->IsStarShow());
    // The machine sends no analytics event of its own.
    EXPECT_TRUE(PuzzleEvents().empty());
    H().StepSeconds(6);
    EXPECT_FALSE(machine_->IsStarShow());
    EXPECT_EQ(machine_->_progress, 0);
    // Round brackets make five zeros here; braces would make a list of 5 and 0.
    EXPECT_EQ(Stars(), (std::vector<int>(5, 0)));
}

TEST_F(IceCreamMachineTest, AFruitDuringTheStarShowStartsTheNextRound) {
    EnterKitchen();
    // Indexes 0 to 4 are all counted fruits, so this finishes a round and leaves banana 5 unused
    // for the show.
    for (int i = 0; i < 5; ++i) Feed(i);
    ASSERT_TRUE(machine_->IsStarShow());
    Feed(5);
    EXPECT_TRUE(machine_->IsStarShow());
    H().StepSeconds(6);
    EXPECT_FALSE(machine_->IsStarShow());
    // The end of the show clears the finished round but keeps the banana fed meanwhile, so
    // progress is 1 and not 0 or 6.
    EXPECT_EQ(machine_->_progress, 1);
    EXPECT_EQ(Stars(), (std::vector<int>{2, 0, 0, 0, 0}));
}

TEST_F(IceCreamMachineTest, UnknownProduceIsLoggedAndTheFunnelTakesProduceAgain) {
    EnterKitchen();
    LogCapture log;
    Feed(7);
    EXPECT_TRUE(log.ContainsPart("unknown produce 'apple'"));
    EXPECT_EQ(IceCreams(), 0);
    EXPECT_EQ(machine_->_progress, 0);
    // A second feed proves the funnel did not stay blocked by the rejected apple.
    Feed(0);
    EXPECT_EQ(IceCreams(), 1);
    EXPECT_EQ(machine_->_progress, 1);
}

TEST_F(IceCreamMachineTest, TheWheelTurnsTheNextCupUnderTheSpoutBeforeTheFunnelOpens) {
    EnterKitchen(4);
    // The shorter wait stops after cup 0 has been used but while the wheel is still on its way.
    Feed(0, 1.4f);
    EXPECT_FALSE(machine_->_cups[0].ActiveSelf());
    EXPECT_TRUE(machine_->_cups[3].ActiveSelf());
    // Turning: the funnel is shut until cup 1 has come under the spout.
    EXPECT_FALSE(CellNamed("funnel")->GetComponent<BoxCollider>()->Enabled());
    H().StepSeconds(1.5f);
    EXPECT_TRUE(CellNamed("funnel")->GetComponent<BoxCollider>()->Enabled());
    EXPECT_EQ(machine_->currentIndexCup, 1);
    // Cup 1 starts left of the wheel's centre and its x grows as it climbs to the top, so reaching
    // the spout's x, less a small rounding margin, means it has arrived.
    EXPECT_GE(machine_->_cups[1].transform().Position().x, machine_->_targetCupPosition.Position().x - 1e-3f);
    Feed(1);
    EXPECT_EQ(IceCreams(), 2);
}

TEST(IceCreamStarTest, AStateOutsideZeroToThreeHidesTheStarAndLogs) {
    Harness harness;
    Object o = Object::Create("star");
    auto renderer = o.AddComponent<SpriteRenderer>();
    auto star = o.AddComponent<IceCreamStar>();
    // A valid state first turns the renderer on, so the later hidden star can only come from the
    // bad state.
    star->SetState(2);
    EXPECT_TRUE(renderer->Enabled());
    LogCapture log;
    star->SetState(4);
    EXPECT_FALSE(renderer->Enabled());
    EXPECT_TRUE(log.ContainsPart("не верное значение"));
}

}  // namespace
