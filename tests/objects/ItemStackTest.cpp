#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/Character.h"
#include "objects/ItemConnector.h"
#include "objects/ItemSave.h"
#include "shelf/BottomShelf.h"
#include "tests/world/PropFixture.h"

using namespace engine;

namespace {

class ItemStackTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
    }

    // An item one unit square whose stacking point sits on its top edge. Object ids: the item
    // id, its component id + 100, the connector's object id + 300 and component id + 200.
    static nlohmann::json StackItem(int id, const std::string& name, Vector2 at, nlohmann::json connector = nlohmann::json::object(),
                                    Vector2 triggerSize = {0.6f, 0.3f}) {
        auto item = ItemObject(id, name, at, {{"_itemConnector", id + 200}});
        item["children"] = {{{"id", id + 300},
                             {"name", name + " top"},
                             {"position", {0, 0.5, 0}},
                             {"components",
                              {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {triggerSize.x, triggerSize.y}}}}},
                               {{"type", "Sandbox.Gameplay.Items.ItemConnector"}, {"id", id + 200}, {"fields", connector}}}}}};
        return item;
    }
    // n items in a row, named by letter from 'a', three units apart.
    static nlohmann::json Items(int n, float y = 2) {
        nlohmann::json items = nlohmann::json::array();
        for (int i = 0; i < n; ++i) items.push_back(StackItem(i + 1, std::string(1, static_cast<char>('a' + i)), {i * 3.0f - 12, y}));
        return items;
    }
    static Ref<objects::Item> I(char name) { return ItemNamed(std::string(1, name)); }
    static Ref<objects::ItemConnector> C(char name) { return I(name)->GetItemConnector(); }

    // Drags item onto the top of lower and lets go there, then lets the placing tween end.
    void DropOnto(Ref<objects::Item> item, Ref<objects::Item> lower) {
        Vector3 top = lower->GetItemConnector()->transform().Position();
        Carry(item, {top.x, top.y});
        Release(item, {0, 0});
        H().StepSeconds(0.5f);
    }
    // Stacks the named items bottom first: "abc" puts b on a and c on b.
    void BuildStack(const std::string& names) {
        for (size_t i = 1; i < names.size(); ++i) DropOnto(I(names[i]), I(names[i - 1]));
    }
    static bool Stands(char upper, char lower) {
        return C(lower)->AttachedItem() == I(upper) && I(upper)->GetItemConnectorParent() == C(lower) &&
               I(upper)->transform().Parent() == C(lower)->transform() && I(upper)->AtAnotherItem();
    }
    static void ExpectHeights(const std::string& names, int height) {
        for (char name : names) EXPECT_EQ(C(name)->ItemsHeight(), height) << name;
    }
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    }
    // The item lies loose in the room: on no stack and carrying nothing it is not told of.
    static void ExpectLoose(char name) {
        auto item = I(name);
        EXPECT_FALSE(item->GetItemConnectorParent()) << name;
        EXPECT_FALSE(item->AtAnotherItem()) << name;
        EXPECT_EQ(item->transform().Parent(), world::Level::Instance()->ItemParent()) << name;
        EXPECT_NE(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag) << name;
    }
};

// A dragged stack joins another only while the two heights add up to 6 or less.
TEST_F(ItemStackTest, AStackHoldsAtMostSixItems) {
    struct Row {
        const char* name;
        std::string carried;  // bottom first; its bottom is dragged
        std::string target;   // bottom first; the carried stack is dropped on its top
        bool joins;
    };
    const std::vector<Row> rows = {
        {"two lone items", "a", "b", true},
        {"a lone item onto a stack of 5", "a", "bcdef", true},
        {"a seventh item onto a stack of 6", "a", "bcdefg", false},
        {"a stack of 3 onto a stack of 4", "abc", "defg", false},
        {"a stack of 3 onto a stack of 3 makes 6", "abc", "def", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPropRoom(nlohmann::json::array(), Items(7));
        BuildStack(row.carried);
        BuildStack(row.target);
        DropOnto(I(row.carried[0]), I(row.target.back()));
        const std::string all = row.target + row.carried;
        if (row.joins) {
            EXPECT_TRUE(Stands(row.carried[0], row.target.back()));
            ExpectHeights(all, static_cast<int>(all.size()));
            // The cycle and height walks reach the whole chain.
            EXPECT_TRUE(C(all[0])->IsInChainAbove(I(all.back())));
        } else {
            ExpectLoose(row.carried[0]);
            EXPECT_FALSE(C(row.target.back())->AttachedItem());
            ExpectHeights(row.target, static_cast<int>(row.target.size()));
            ExpectHeights(row.carried, static_cast<int>(row.carried.size()));
        }
    }
}

// The items above ride with the dragged bottom and are drawn two orders in front of the one below.
TEST_F(ItemStackTest, AStackMovesAndRedrawsWithItsBottomItem) {
    LoadPropRoom(nlohmann::json::array(), Items(3));
    BuildStack("abc");
    EXPECT_EQ(I('b')->Layer(), I('a')->Layer() + 2);
    EXPECT_EQ(I('c')->Layer(), I('a')->Layer() + 4);
    I('a')->ChangeLayer(100);
    EXPECT_EQ(I('b')->Layer(), 102);
    EXPECT_EQ(I('c')->Layer(), 104);

    // A flying bottom carries the items above as kinematic riders; at rest they are static again.
    I('a')->GetItemStatus()->Switch(objects::TypeObjectStatus::Dinamic);
    EXPECT_EQ(I('b')->GetComponent<Body>()->Type(), BodyType::Kinematic);
    EXPECT_EQ(I('c')->GetComponent<Body>()->Type(), BodyType::Kinematic);
    EXPECT_EQ(I('c')->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
    I('a')->GetItemStatus()->Switch(objects::TypeObjectStatus::Static);
    EXPECT_EQ(I('c')->GetComponent<Body>()->Type(), BodyType::Static);

    Vector3 b0 = I('b')->transform().Position(), c0 = I('c')->transform().Position();
    Vector3 a0 = I('a')->transform().Position();
    Carry(I('a'), {5, -1});
    Vector3 moved = I('a')->transform().Position() - a0;
    ExpectNear(I('b')->transform().Position(), b0 + moved);
    ExpectNear(I('c')->transform().Position(), c0 + moved);
    EXPECT_EQ(I('b')->Layer(), objects::Item::kDragLayer + 2);
    EXPECT_EQ(I('c')->Layer(), objects::Item::kDragLayer + 4);
    // Nothing is stacked onto a held item, and the held stack stays whole.
    EXPECT_TRUE(Stands('b', 'a'));
    EXPECT_TRUE(Stands('c', 'b'));
    Release(I('a'), {0, 0});
    H().StepSeconds(0.5f);
    EXPECT_TRUE(Stands('b', 'a'));
    EXPECT_EQ(I('c')->Layer(), I('a')->Layer() + 4);
}

// Dropping a stack's bottom onto an item further up its own chain would close a loop; the
// check walks past the item directly on top.
TEST_F(ItemStackTest, AStackIsNeverDroppedOntoItsOwnChain) {
    // c's stacking point is wide enough to lie over a, two items below it.
    auto items = Items(3);
    items[2] = StackItem(3, "c", {-6, 2}, nlohmann::json::object(), {4, 4});
    LoadPropRoom(nlohmann::json::array(), items);
    BuildStack("abc");
    ASSERT_TRUE(Stands('c', 'b'));
    LogCapture log;
    Carry(I('a'), {4, 0});
    ASSERT_EQ(I('a')->GetItemConnectorParent(), C('c'));
    Release(I('a'), {0, 0});
    H().StepSeconds(0.5f);
    ExpectLoose('a');
    EXPECT_TRUE(Stands('b', 'a'));
    EXPECT_TRUE(Stands('c', 'b'));
    EXPECT_FALSE(C('c')->AttachedItem());
    ExpectHeights("abc", 3);
    EXPECT_FALSE(log.Contains("nnnnn connecting c top"));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

// Picking the middle item leaves the part below as its own stack and carries the part above.
TEST_F(ItemStackTest, PickingTheMiddleItemSplitsTheStack) {
    LoadPropRoom(nlohmann::json::array(), Items(4));
    BuildStack("abcd");
    int throwAways = 0;
    I('b')->OnThrowAway().Add([&throwAways] { ++throwAways; });
    I('b')->Drag()->OnDown().Invoke(finger_);
    EXPECT_EQ(throwAways, 1);
    EXPECT_EQ(I('b')->GetTypeObjectStatus(), objects::TypeObjectStatus::Drag);
    EXPECT_FALSE(C('a')->AttachedItem());
    EXPECT_FALSE(I('b')->GetItemConnectorParent());
    EXPECT_EQ(C('a')->ItemsHeight(), 1);
    ExpectHeights("bcd", 3);
    EXPECT_TRUE(Stands('c', 'b'));
    EXPECT_TRUE(Stands('d', 'c'));
    I('b')->transform().SetPosition({8, -2, 0});
    H().Step(2);
    Release(I('b'), {0, 0});
    H().StepSeconds(0.5f);
    ExpectLoose('b');
    EXPECT_TRUE(Stands('d', 'c'));
    // The bottom takes items again.
    DropOnto(I('b'), I('a'));
    EXPECT_TRUE(Stands('b', 'a'));
    ExpectHeights("abcd", 4);
}

// A connector passed over during a drag that ended elsewhere is forgotten: the item is free, and
// picking it up later leaves whatever was stacked there since alone.
TEST_F(ItemStackTest, AStackOnlyPassedOverIsForgotten) {
    LoadPropRoom(nlohmann::json::array(), Items(3));
    Vector3 top = C('a')->transform().Position();
    Carry(I('c'), {top.x, top.y});
    ASSERT_EQ(I('c')->GetItemConnectorParent(), C('a'));
    Release(I('c'), {5, 0});
    EXPECT_TRUE(I('c')->IsFree());
    EXPECT_FALSE(I('c')->AtAnotherItem());
    I('c')->transform().SetPosition({8, -3, 0});
    H().StepSeconds(0.5f);
    DropOnto(I('b'), I('a'));
    ASSERT_TRUE(Stands('b', 'a'));
    I('c')->Drag()->OnDown().Invoke(finger_);
    EXPECT_TRUE(Stands('b', 'a'));
    ExpectHeights("ab", 2);
}

// A throw-out that waited for the finger to let go must not pull the item off the stack it was
// released onto.
TEST_F(ItemStackTest, APendingThrowOutIsCancelledWhenAStackTakesTheItem) {
    LoadPropRoom(nlohmann::json::array(), Items(2));
    I('b')->Drag()->OnDown().Invoke(finger_);
    I('b')->ThrowAway(0.3f, objects::TypeForceDirection::Left, true);
    Vector3 top = C('a')->transform().Position();
    I('b')->transform().SetPosition({top.x, top.y, 0});
    Physics::SyncTransforms();
    H().Step(2);
    Release(I('b'), {0, 0});
    H().StepSeconds(1);
    EXPECT_TRUE(Stands('b', 'a'));
    ExpectHeights("ab", 2);
}

// A stacked item that a holder takes leaves its stack: the connector below records it no more
// and takes items again, and the heights follow.
TEST_F(ItemStackTest, AStackedItemTakenByAHolderLeavesItsStack) {
    struct Row {
        const char* name;
        void (*take)(ItemStackTest& test);
    };
    const std::vector<Row> rows = {
        {"a prop puts it into a cell", [](ItemStackTest&) { CellNamed("cell")->SetItem(I('b'), false, false); }},
        {"a prop throws it out", [](ItemStackTest&) { I('b')->ThrowAway(0.3f, objects::TypeForceDirection::Left, true); }},
        {"it flies to the shelf", [](ItemStackTest&) { Forget(I('b')->MoveToShelfAsync()); }},
        {"a character takes it", [](ItemStackTest&) {
             Object o = Object::Create("character");
             I('b')->SetCharacter(o.AddComponent<objects::Character>());
             I('b')->AttachToCharacter();
         }},
        {"it is used up", [](ItemStackTest&) { Object::Destroy(I('b')->object()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        LoadPropRoom({CellObject(20, "cell", {10, -3})}, Items(3));
        Object shelfObject = Object::Create("shelf");
        shelfObject.AddComponent<shelf::BottomShelf>();
        BuildStack("abc");
        auto b = I('b');
        row.take(*this);
        H().StepSeconds(1.5f);
        EXPECT_FALSE(C('a')->AttachedItem());
        EXPECT_FALSE(C('a')->UpItem());
        EXPECT_EQ(C('a')->ItemsHeight(), 1);
        if (!b) continue;
        EXPECT_FALSE(b->GetItemConnectorParent());
        EXPECT_FALSE(b->AtAnotherItem());
        EXPECT_NE(b->transform().Parent(), C('a')->transform());
        EXPECT_FALSE(b->GetItemConnector()->DownItem());
        // a takes an item again (b is moved off the spot first, where it may still lie).
        b->transform().SetPosition({0, -4, 0});
        DropOnto(I('c'), I('a'));
        EXPECT_TRUE(Stands('c', 'a'));
    }
}

}  // namespace

namespace {

class ItemStackSaveTest : public ItemStackTest {
protected:
    // a, b, c loose; e laid onto d in the scene; f loose.
    void Enter() {
        auto items = Items(6);
        items[3] = StackItem(4, "d", {-3, 2}, {{"_attachedItem", 105}});
        LoadPropRoom(nlohmann::json::array(), items, true);
    }
    // Where each item is: on which item, or its spot on the floor.
    static std::map<char, std::string> Places() {
        std::map<char, std::string> places;
        for (char name : std::string("abcdef")) {
            auto item = I(name);
            if (auto lower = item->GetItemConnectorParent()) {
                places[name] = "on " + lower->MainItem()->object().Name() + " height " + std::to_string(lower->ItemsHeight());
                EXPECT_EQ(lower->AttachedItem(), item);
                EXPECT_EQ(item->transform().Parent(), lower->transform());
                EXPECT_EQ(item->Layer(), lower->MainItem()->Layer() + 2);
                continue;
            }
            Vector3 p = item->transform().LocalPosition();
            places[name] = "floor " + std::to_string(p.x) + " " + std::to_string(p.y);
        }
        return places;
    }
};

TEST_F(ItemStackSaveTest, StacksComeBackFromTheirLinksOnReEntry) {
    Enter();
    ASSERT_TRUE(Stands('e', 'd'));
    BuildStack("abc");
    // e leaves the stack the scene gave it for the top of a's.
    DropOnto(I('e'), I('c'));
    Carry(I('f'), {6, -2});
    Release(I('f'), {0, 0});
    H().StepSeconds(0.5f);
    auto left = Places();
    EXPECT_EQ(left['e'], "on c height 4");
    EXPECT_EQ(objects::ItemSave::GetItemData(7001).TypeState, objects::TypeSaveState::Connecting);
    EXPECT_EQ(objects::ItemSave::GetItemData(7001).ConnetId, 7000);

    Enter();
    H().StepSeconds(0.5f);
    EXPECT_EQ(Places(), left);
    // The scene's own stack does not take e back.
    EXPECT_FALSE(C('d')->AttachedItem());
    EXPECT_EQ(C('d')->ItemsHeight(), 1);
    ExpectHeights("abce", 4);

    // A second rebuild with no input in between changes no record.
    const objects::ItemTable before = *objects::ItemSave::ItemDataTable();
    Enter();
    H().StepSeconds(0.5f);
    EXPECT_EQ(*objects::ItemSave::ItemDataTable(), before);
    EXPECT_EQ(Places(), left);
}

// Under an item the room gave no save id, a stacked item is recorded as lying where it was dropped.
TEST_F(ItemStackSaveTest, AStackOnAnItemWithoutSaveIdIsRecordedAsFloor) {
    Enter();
    Object loose = Object::Create("loose", world::Level::Instance()->ItemParent());
    loose.transform().SetPosition({8, 2, 0});
    loose.AddComponent<BoxCollider>()->SetTrigger(true);
    Object top = Object::Create("loose top", loose.transform());
    top.transform().SetLocalPosition({0, 0.5f, 0});
    auto trigger = top.AddComponent<BoxCollider>();
    trigger->SetTrigger(true);
    top.AddComponent<objects::ItemConnector>()->Initialize(loose.AddComponent<objects::Item>());
    H().Step();
    Carry(I('a'), {8, 2.5f});
    Vector3 dropped = I('a')->transform().LocalPosition();
    Release(I('a'), {0, 0});
    H().StepSeconds(0.5f);
    ASSERT_EQ(I('a')->GetItemConnectorParent(), top.GetComponent<objects::ItemConnector>());
    auto record = objects::ItemSave::GetItemData(7000);
    EXPECT_EQ(record.TypeState, objects::TypeSaveState::Floor);
    EXPECT_EQ(record.LocalPosition, dropped);
}

}  // namespace
