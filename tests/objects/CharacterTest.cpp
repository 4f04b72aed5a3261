/*
 * Puts characters into small rooms written as JSON and checks what they do with items: holding,
 * wearing, eating, refusing, catching and restoring them after a room change, along with their
 * animation, eyes, voice and wish bubble. The room tests call Enter, which builds the scene text,
 * loads it and refreshes character_; then they give items, step the harness and read the result
 * through Where, Body or the save records. Those records outlive a room, so a second Enter acts as
 * a return visit, and Forget before it makes it a first one. twin_ and band_ have to be set before
 * Enter, which reads them.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Templates.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/Bubble.h"
#include "objects/Character.h"
#include "objects/CharacterArm.h"
#include "objects/CharacterArms.h"
#include "objects/CharacterClothing.h"
#include "objects/CharacterHat.h"
#include "objects/CharacterSave.h"
#include "objects/CharacterSounds.h"
#include "objects/ItemHat.h"
#include "objects/ItemStatusForCharacters.h"
#include "tests/world/PropFixture.h"

using namespace engine;
using objects::TypeCharacter;

namespace {

// Tags passed to Thing, which writes them as _typeTag; the hat template in SetUp carries the same
// 3 as Hat.
constexpr int Hat = 3, Clothes = 4, Food = 6, Transport = 21, Toy = 16;

// A room with one character, authored as scene data, and items laid out beside it.
class CharacterTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        // Registered once the base fixture is up and before a test loads its room through Enter.
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
        // Two garments: one of a cut of its own, one that comes with a hat.
        Assets::Add<objects::CharacterClothing>("Test/overalls", Clothing("overalls", objects::TypeClothes::Jumpsuit, ""));
        // The first path is what an item names in _currentClothes. The last argument is the path
        // of the hat's template, so it has to match the name given to Templates::Add below.
        Assets::Add<objects::CharacterClothing>("Test/gown", Clothing("gown", objects::TypeClothes::Dress, "Test/gown_hat"));
        Templates::Add("Test/gown_hat", R"({"root": {"name": "gown_hat", "components": [
            {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Sandbox.Gameplay.Items.Item", "fields": {"_typeTag": 3, "_id": "gown_hat"}},
            {"type": "Sandbox.Gameplay.Items.ItemHat"}]}})");
    }

    static std::shared_ptr<objects::CharacterClothing> Clothing(const std::string& name, objects::TypeClothes cut,
                                                                const std::string& hat) {
        auto clothing = std::make_shared<objects::CharacterClothing>();
        clothing->_nameClothing = name;
        clothing->_typeClothes = cut;
        clothing->_hat = TemplateRef{hat};
        return clothing;
    }

    // An item with grip points for both hands when `grips`, as children 1000 + id and 2000 + id.
    static nlohmann::json Thing(int id, const std::string& name, int tag, bool grips, nlohmann::json fields = nlohmann::json::object(),
                                nlohmann::json extra = nlohmann::json::array()) {
        // fields is this function's own copy, so the tag and the grip ids do not leak into the
        // caller's object.
        fields["_typeTag"] = tag;
        if (grips) {
            fields["_pointForLeftArm"] = 1000 + id;
            fields["_pointForRightArm"] = 2000 + id;
        }
        // Items stand in a row to the right of the character, which is at x 0: id 1 at x 7, id 4
        // at x 10, both at height 2. An item that is not moved is therefore on the character's
        // right-hand side.
        auto item = ItemObject(id, name, {6.0f + static_cast<float>(id), 2}, fields);
        for (auto& component : extra) item["components"].push_back(component);
        // These ids repeat the ones written into the fields above, so item 1 finds its grips at
        // 1001 and 2001, clear of the small ids used for objects and components.
        if (grips) item["children"] = {{{"id", 1000 + id}, {"name", name + "-l"}}, {{"id", 2000 + id}, {"name", name + "-r"}}};
        return item;
    }

    // The three components have to keep this order, because Enter reaches the Character component
    // by index 2 when it makes a twin. The type and the shelf flag overwrite whatever the caller's
    // fields say about them.
    static nlohmann::json CharacterObject(TypeCharacter type, nlohmann::json fields = nlohmann::json::object()) {
        fields["_typeCharacter"] = static_cast<int>(type);
        fields["IsShelfCharacter"] = false;
        return {{"id", 90},
                {"name", "character"},
                {"position", {0, 0, 0}},
                {"components",
                 {{{"type", "Engine.Skeleton"}, {"fields", {{"skeletonData", "skeletons/character.json"}}}},
                  {{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2}}}}},
                  {{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", 190}, {"fields", fields}}}}};
    }

    // Builds the room with the character and the items, keeping the records of earlier visits.
    void Enter(TypeCharacter type, nlohmann::json items, nlohmann::json cells = nlohmann::json::array(),
               nlohmann::json characterFields = nlohmann::json::object(), nlohmann::json characterChildren = nlohmann::json::array()) {
        // The whole room is rebuilt from text on each call, so Refs taken before an Enter belong
        // to the old room and have to be looked up again.
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        nlohmann::json itemIds = nlohmann::json::array(), cellIds = nlohmann::json::array();
        // The room lists components, not objects, and an item's component id is its object id plus
        // 100: item 1 is listed as 101. The same sum serves the cells below.
        for (auto& item : items) itemIds.push_back(item["id"].get<int>() + 100);
        for (auto& cell : cells) cellIds.push_back(cell["id"].get<int>() + 100);
        room["components"][0]["fields"]["_items"] = itemIds;
        room["components"][0]["fields"]["_cells"] = cellIds;
        // 190 is the id of the Character component made by CharacterObject, and 191 that of the
        // stack added further down; a change in one place has to be made in the other.
        room["components"][0]["fields"]["_characters"] = {190};
        room["components"][0]["fields"]["_charactersStack"] = 191;
        room["children"][0]["children"] = items;
        room["children"].push_back({{"name", "Characters"},
                                    {"components", {{{"type", "Sandbox.Gameplay.Characters.CharactersStack"}, {"id", 191}}}},
                                    {"children", {CharacterObject(type, characterFields)}}});
        // back() is the Characters group just pushed, and its first child is the character, so
        // this has to run while the group is still the last entry. A twin gets none of these
        // children.
        room["children"].back()["children"][0]["children"] = characterChildren;
        if (twin_) {
            // A second character of the same kind beside the first, at x 4.
            auto twin = CharacterObject(type, characterFields);
            // Coming from the same builder, the twin would share ids 90 and 190 with the first
            // character and the room's list could not tell the two apart, so it gets 95 and 195.
            twin["id"] = 95;
            twin["name"] = "twin";
            twin["position"] = {4, 0, 0};
            twin["components"][2]["id"] = 195;
            room["children"].back()["children"].push_back(twin);
            room["components"][0]["fields"]["_characters"].push_back(195);
        }
        // room is a reference into this same array, and a push_back may move the elements. Nothing
        // may use room from here on.
        scene["objects"].push_back({{"name", "Prop"}, {"children", cells}});
        if (band_) {
            // The floor band of the rooms, from -5.4 to -2.4, so what falls flies onto it.
            scene["objects"].push_back({{"name", "Floor"}, {"tag", "Floor"}, {"position", {0, -3.9, 0}},
                                        {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"size", {60, 3}}, {"isTrigger", true}}}},
                                                        {{"type", "Sandbox.Gameplay.FloorCollider"}}}}});
        }
        // ASSERT_TRUE returns from the function it stands in and needs that to be void, so the
        // character is handed on through character_ and not as a return value.
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "CharacterRoom"));
        // Two steps go by before the level is asked whether it is built and the character is
        // fetched from it.
        H().Step(2);
        ASSERT_TRUE(world::Level::Instance() && world::Level::Instance()->IsBuilt());
        character_ = Object::Find("character").GetComponent<objects::Character>();
        ASSERT_TRUE(character_ && character_->IsInitialized());
    }

    // Where the item went once given: a hand, the head, the body, eaten, thrown out or left.
    std::string Where(Ref<objects::Item> item) const {
        // The order of these questions decides the answer when several hold. An item in a hand or
        // on the head is reported as such whatever its parent, and a shrunk one counts as eaten
        // even if it hangs under the item parent.
        if (character_->Arms()->Holds(item)) return "hand";
        if (character_->Hat()->CurrentItem() == item) return "hat";
        if (character_->CurentClothes() == item) return "clothes";
        if (item->transform().LocalScale().x == 0) return "eaten";  // gone to come back elsewhere
        // Hanging under the level's item parent is not enough for "thrown": an item that still
        // names this character as its holder gives "?", which no test expects, so a half-finished
        // release shows up as a mismatch.
        if (item->transform().Parent() == world::Level::Instance()->ItemParent() && item->GetCharacter() != character_)
            return "thrown";
        return "?";
    }

    // Hidden items too (worn clothes are hidden under their character).
    static Ref<objects::Item> ItemNamed(const std::string& name) {
        // Empty entries in the level's list are skipped and the first item with the name wins.
        // With no match the result is an empty Ref, so callers should pass names that are in the
        // room.
        for (const auto& item : world::Level::Instance()->Items())
            if (item && item->object().Name() == name) return item;
        return {};
    }

    // A first visit: no records of earlier ones.
    static void Forget() {
        // Has to run before Enter, because the room puts items and characters back from these
        // tables while it is being entered.
        objects::ItemSave::ItemDataTable()->clear();
        objects::CharacterSave::CharacterDataTable()->clear();
    }

    std::string Body() const { return character_->Anim()->CurrentPlayingAnimationName(); }

    static std::string Stem(const std::string& animation) {
        // Cuts off a trailing number: idle-1 becomes idle, while takes-object ends in a letter and
        // stays whole. An empty name has no dash, so back() is never reached on it, and the cast
        // keeps the argument within the range isdigit accepts.
        auto cut = animation.find_last_of('-');
        return cut != std::string::npos && std::isdigit(static_cast<unsigned char>(animation.back())) ? animation.substr(0, cut)
                                                                                                       : animation;
    }

    Ref<objects::Character> character_;
    bool twin_ = false;
    bool band_ = false;
};

// Builds the one-element component list that Thing takes as its extra argument. The rating
// concerns the named cast member alone, and it can be a dislike as well.
nlohmann::json Likes(TypeCharacter who, objects::TypePreferredItem what) {
    nlohmann::json row = {{"typeCharacter", static_cast<int>(who)}, {"typePreferredItem", static_cast<int>(what)}};
    nlohmann::json component = {{"type", "Sandbox.Gameplay.Items.ItemStatusForCharacters"},
                                {"fields", {{"_statusForCharacters", nlohmann::json::array({row})}}}};
    return nlohmann::json::array({component});
}

// What a character does with a given item: the first rule that holds decides.
TEST_F(CharacterTest, AGivenItemIsHeldWornEatenOrRefused) {
    using objects::TypePreferredItem;
    // where holds one of the words returned by Where, and reaction a name that has been through
    // Stem.
    struct Row {
        const char* name;
        TypeCharacter who;
        nlohmann::json item;
        const char* where;
        const char* reaction;  // the body animation right after, without its number
    };
    // Neighbouring rows differ in one respect, so a failure points at a rule. Grips decide whether
    // a toy goes to a hand or out; a dislike changes the reaction to a toy but not where it goes;
    // and for Yarlo the grips decide about clothes that Gilla would simply put on.
    const std::vector<Row> rows = {
        {"a toy with grips goes to a hand", TypeCharacter::Duko, Thing(1, "toy", Toy, true), "hand", "takes-object"},
        {"a toy without grips is thrown out", TypeCharacter::Duko, Thing(1, "toy", Toy, false), "thrown", "idle"},
        {"a disliked toy is still taken", TypeCharacter::Duko,
         Thing(1, "toy", Toy, true, {}, Likes(TypeCharacter::Duko, TypePreferredItem::Dislike)), "hand", "dislike-reaction"},
        {"another cast member's dislike is not his", TypeCharacter::Gilla,
         Thing(1, "toy", Toy, true, {}, Likes(TypeCharacter::Duko, TypePreferredItem::Dislike)), "hand", "takes-object"},
        {"food is eaten", TypeCharacter::Pirra, Thing(1, "apple", Food, false), "eaten", "eat"},
        {"disliked food is eaten all the same", TypeCharacter::Pirra,
         Thing(1, "apple", Food, false, {}, Likes(TypeCharacter::Pirra, TypePreferredItem::Dislike)), "eaten", "eat"},
        {"a hat is worn", TypeCharacter::Mirsel, Thing(1, "cap", Hat, false, {}, {{{"type", "Sandbox.Gameplay.Items.ItemHat"}}}), "hat",
         "idle"},
        {"clothes are put on", TypeCharacter::Gilla, Thing(1, "overalls", Clothes, false, {{"_currentClothes", "Test/overalls"}}),
         "clothes", "idle"},
        {"Yarlo holds clothes with grips", TypeCharacter::Yarlo,
         Thing(1, "overalls", Clothes, true, {{"_currentClothes", "Test/overalls"}}), "hand", "takes-object"},
        {"Yarlo throws out clothes without grips", TypeCharacter::Yarlo,
         Thing(1, "overalls", Clothes, false, {{"_currentClothes", "Test/overalls"}}), "thrown", "idle"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows reuse item id 1, so the records are cleared first to keep one row's outcome
        // from placing the next row's item.
        Forget();
        Enter(row.who, {row.item});
        auto item = ItemNamed(row.item["name"]);
        character_->SetItem(item, false);
        // Where the item goes is settled within SetItem and can be checked at once; the body
        // animation is read one step later.
        EXPECT_EQ(Where(item), row.where);
        H().Step();
        EXPECT_EQ(Stem(Body()), row.reaction);
    }
}

TEST_F(CharacterTest, TransportsAndProhibitingCellsGetNoReaction) {
    // The car has grips, and a toy with grips would be taken into a hand, so it is the tag alone
    // that keeps the car out of it.
    Enter(TypeCharacter::Duko, {Thing(1, "car", Transport, true)});
    auto car = ItemNamed("car");
    Vector3 before = car->transform().Position();
    H().Step();
    std::string idle = Body();
    character_->SetItem(car, false);
    H().Step();
    EXPECT_EQ(car->transform().Position(), before);
    EXPECT_FALSE(character_->HasItem(car));
    EXPECT_EQ(Stem(Body()), "idle");

    Enter(TypeCharacter::Duko, {Thing(1, "toy", Toy, true)}, {CellObject(2, "bed", {0, 0}, {{"_prohibitCharacterFromTakingItems", true}})});
    // The toy has grips and Duko takes it when he is not in a cell, as the table above shows; the
    // cell alone turns that into a throw. Unlike the car, the toy does not stay where it was.
    character_->SetCell(CellNamed("bed"));
    auto toy = ItemNamed("toy");
    character_->SetItem(toy, false);
    EXPECT_EQ(Where(toy), "thrown");
    H().Step();
    EXPECT_EQ(Stem(Body()), "idle");
}

// Five meals within 10 s are eaten; the sixth is refused until the first is 10 s old.
TEST_F(CharacterTest, ACharacterEatsFiveMealsInTenSeconds) {
    Enter(TypeCharacter::Varri, {Thing(1, "apple", Food, false)});
    auto apple = ItemNamed("apple");
    // The one apple serves for all the meals. At 60 steps a second, five meals spaced 30 steps
    // apart take 2.5 s, well inside the 10 s.
    for (int meal = 1; meal <= 5; ++meal) {
        character_->SetItem(apple, false);
        EXPECT_EQ(Where(apple), "eaten") << meal;
        EXPECT_EQ(character_->FoodCount(), meal);
        H().Step(30);
    }
    // The last meal left the apple at scale 0, which Where reads as eaten. It is set back to 1 so
    // that the refusal below is judged on this gift and not on the meal before.
    apple->transform().SetLocalScale({1, 1, 1});
    character_->SetItem(apple, false);
    H().Step();
    EXPECT_EQ(character_->FoodCount(), 5);
    EXPECT_EQ(Stem(Body()), "dislike-reaction");
    EXPECT_NE(Where(apple), "eaten");
    // The first meal is 10 s old after 10 s from it, however the character spent them.
    character_->object().SetActive(false);
    // From the first meal 150 steps, one more and now 455 have passed, 606 in all or 10.1 s. The
    // second meal is 30 steps younger, 9.6 s old, and still counts, so the count falls from 5 to 4
    // and no further. The character is inactive meanwhile, so the ageing cannot depend on its own
    // updates.
    H().Step(600 - 5 * 30 + 5);
    character_->object().SetActive(true);
    EXPECT_EQ(character_->FoodCount(), 4);
    character_->SetItem(apple, false);
    EXPECT_EQ(Where(apple), "eaten");
}

TEST(CharacterClothingTest, SkinTexturesComeFromTheCastMembersFolder) {
    struct Row {
        const char* clothing;
        TypeCharacter who;
        const char* path;
    };
    // The rows cover three rules. The default skin lies directly under CharacterSkins for whoever
    // wears it. Some cast members, such as Wenda, Kesso and Orvin, share the Standart folder. A
    // member's own piece can carry a " 1" at the end: dress_duko has it for Duko but not for
    // Gilla.
    const std::vector<Row> rows = {
        {"overalls", TypeCharacter::Duko, "CharacterSkins/Duko/overalls"},
        {"dress_duko", TypeCharacter::Duko, "CharacterSkins/Duko/dress_duko 1"},
        {"dress_duko", TypeCharacter::Gilla, "CharacterSkins/Gilla/dress_duko"},
        {"dress_standart", TypeCharacter::Standart, "CharacterSkins/Standart/dress_standart"},
        {"dress_wenda", TypeCharacter::Wenda, "CharacterSkins/Standart/dress_wenda"},
        {"dress_standart", TypeCharacter::Kesso, "CharacterSkins/Standart/dress_standart"},
        {"overalls", TypeCharacter::Orvin, "CharacterSkins/Standart/overalls"},
        {"overalls", TypeCharacter::Fennet, "CharacterSkins/Standart/overalls"},
        {"overalls", TypeCharacter::Tuppel, "CharacterSkins/Standart/overalls"},
        {"varri", TypeCharacter::Varri, "CharacterSkins/Varri/varri 1"},
        {"default", TypeCharacter::Gilla, "CharacterSkins/default"},
        {"default", TypeCharacter::Wenda, "CharacterSkins/default"},
    };
    for (const auto& row : rows) EXPECT_EQ(objects::CharacterClothing::SkinPath(row.clothing, row.who), row.path) << row.clothing;
}

// A skin that has a picture shows; one that has none falls back to the default skin quietly.
TEST_F(CharacterTest, DressingSwapsTheSkinAndThrowsTheOldClothesOut) {
    // The key has to equal what SkinPath returns for overalls on Gilla. The gown is given no
    // picture, so dressing in it takes the fallback.
    Assets::Add<Sprite>("CharacterSkins/Gilla/overalls", Sprite::CreateStandIn("overalls", {8, 8}));
    Enter(TypeCharacter::Gilla, {Thing(1, "overalls", Clothes, false, {{"_currentClothes", "Test/overalls"}}),
                                 Thing(2, "gown", Clothes, false, {{"_currentClothes", "Test/gown"}})});
    auto overalls = ItemNamed("overalls");
    auto gown = ItemNamed("gown");
    auto firstClothes = character_->CurentClothes();
    ASSERT_TRUE(firstClothes) << "the default clothes are worn from the start";
    EXPECT_EQ(character_->SkinTexture(), "CharacterSkins/default");
    character_->SetItem(overalls, false);
    EXPECT_EQ(character_->SkinTexture(), "CharacterSkins/Gilla/overalls");
    EXPECT_TRUE(firstClothes->object().ActiveSelf()) << "the clothes worn before are shown again and thrown out";
    EXPECT_FALSE(overalls->object().ActiveSelf());
    EXPECT_EQ(objects::ItemSave::GetItemData(overalls->IdForSave).TypeState, objects::TypeSaveState::Clothes);

    // Counted before the gown goes on, because the search for its missing picture must not add an
    // error.
    int errors = H().Logs().Count(LogLevel::Error);
    character_->SetItem(gown, false);
    EXPECT_EQ(character_->SkinTexture(), "CharacterSkins/default");
    EXPECT_EQ(H().Logs().Count(LogLevel::Error), errors);
    // The cut is applied even though the picture fell back to the default: a Dress plays
    // skin-dress on the clothes track.
    EXPECT_EQ(character_->SkeletonAnimation()->Current(objects::CharacterAnim::kClothesTrack).AnimationName(), "skin-dress");
    // The gown's hat is put on, and dressing in it again reuses that one hat.
    auto gownHat = character_->Hat()->CurrentItem();
    ASSERT_TRUE(gownHat);
    EXPECT_EQ(gownHat->GetId(), "gown_hat");
    // Changing to the overalls makes the second gown a real change of clothes, and throwing the
    // hat leaves the head bare for it. The count of hats at the end includes inactive objects, so
    // a spare one hidden away would be noticed too.
    character_->SetItem(overalls, false);
    character_->ThrowHat();
    character_->SetItem(gown, false);
    H().Step();
    EXPECT_EQ(character_->Hat()->CurrentItem(), gownHat);
    EXPECT_EQ(Object::FindAll<objects::ItemHat>(true).size(), 1u);
}

TEST_F(CharacterTest, YarloWearsNoClothesAndKeepsHisSkin) {
    Enter(TypeCharacter::Yarlo, nlohmann::json::array());
    EXPECT_FALSE(character_->CurentClothes());
    EXPECT_EQ(character_->SkinTexture(), "");
}

// Leaving the room and coming back puts every held, worn and dressed item back on the character.
TEST_F(CharacterTest, ItemsInHandsOnTheHeadAndWornComeBackAfterARoomChange) {
    auto items = nlohmann::json::array({Thing(1, "toy", Toy, true), Thing(2, "ball", Toy, true),
                                        Thing(3, "cap", Hat, false, {}, {{{"type", "Sandbox.Gameplay.Items.ItemHat"}}}),
                                        Thing(4, "overalls", Clothes, false, {{"_currentClothes", "Test/overalls"}})});
    Enter(TypeCharacter::Pirra, items);
    ItemNamed("toy")->transform().SetPosition({-3, 0, 0});
    // SetInArea raises the hand on the item's side, and SetItem then uses the raised hand: x -3
    // leads to the left one, x 3 to the right one. Each item therefore has to be moved first, then
    // brought into the area, then given.
    character_->Arms()->SetInArea(ItemNamed("toy"));
    character_->SetItem(ItemNamed("toy"), false);
    ItemNamed("ball")->transform().SetPosition({3, 0, 0});
    character_->Arms()->SetInArea(ItemNamed("ball"));
    character_->SetItem(ItemNamed("ball"), false);
    character_->SetItem(ItemNamed("cap"), false);
    character_->SetItem(ItemNamed("overalls"), false);
    H().Step(30);
    EXPECT_EQ(character_->Arms()->ItemIn(objects::TypeArm::Left), ItemNamed("toy"));
    EXPECT_EQ(character_->Arms()->ItemIn(objects::TypeArm::Right), ItemNamed("ball"));

    // The same JSON is loaded again with the records kept. It lays the four items out in their
    // row, so their places on the character can come only from the records.
    Enter(TypeCharacter::Pirra, items);
    H().Step(30);
    EXPECT_EQ(character_->Arms()->ItemIn(objects::TypeArm::Left), ItemNamed("toy"));
    EXPECT_EQ(character_->Arms()->ItemIn(objects::TypeArm::Right), ItemNamed("ball"));
    EXPECT_EQ(character_->Hat()->CurrentItem(), ItemNamed("cap"));
    EXPECT_EQ(character_->CurentClothes(), ItemNamed("overalls"));
    EXPECT_FALSE(ItemNamed("overalls")->object().ActiveSelf());
    EXPECT_TRUE(ItemNamed("toy")->transform().IsChildOf(character_->transform()));
    // The held items draw 5 above the character and the hat 2 above.
    EXPECT_EQ(ItemNamed("toy")->Layer(), character_->GetLayer() + 5);
    EXPECT_EQ(ItemNamed("cap")->Layer(), character_->GetLayer() + 2);
}

TEST_F(CharacterTest, TheRecordPutsTheCharacterBackOnTheFloorOrInItsCell) {
    Enter(TypeCharacter::Duko, nlohmann::json::array(), {CellObject(2, "chair", {4, 0})});
    // Never moved: nothing recorded, nothing changes.
    EXPECT_EQ(objects::CharacterSave::CharacterDataTable()->count(character_->IdForSave), 0u);
    character_->transform().SetLocalPosition({2, -1, 0});
    // The scene text puts the character at the origin, so (2, -1) after the next Enter can come
    // only from the record written here.
    character_->GetCharacterSave()->SaveLocalPosition();
    Enter(TypeCharacter::Duko, nlohmann::json::array(), {CellObject(2, "chair", {4, 0})});
    EXPECT_EQ(character_->transform().LocalPosition(), (Vector3{2, -1, 0}));
    EXPECT_EQ(objects::CharacterSave::GetCharacterData(character_->IdForSave).TypeState, objects::TypeSaveStateCharacter::Floor);

    // Only the record is written; the character is not seated in this room. On the next visit the
    // cell has to win over the floor position, which stays in the record beside it.
    character_->GetCharacterSave()->SaveCell(CellNamed("chair")->IdForSave);
    Enter(TypeCharacter::Duko, nlohmann::json::array(), {CellObject(2, "chair", {4, 0})});
    ASSERT_TRUE(CellNamed("chair")->GetCharacter());
    EXPECT_EQ(CellNamed("chair")->GetCharacter()->object(), character_->object());
    // A writer changes only its own fields.
    EXPECT_EQ(objects::CharacterSave::GetCharacterData(character_->IdForSave).LocalPosition, (Vector3{2, -1, 0}));
}

// The wish bubble opens only for the item its list names first, and closes by itself.
TEST_F(CharacterTest, TheWishBubbleOpensForTheWishedItemOnly) {
    // Ids tie the parts together: the character's _bubble names 80, the bubble component, whose
    // _bubble1 names 81, the renderer on its child.
    nlohmann::json bubble = {{"name", "bubble"},
                             {"components", {{{"type", "Sandbox.Gameplay.Characters.Bubble"}, {"id", 80},
                                              {"fields", {{"_bubble1", 81}, {"_itemId", {"apple", "pear"}}}}}}},
                             {"children", {{{"name", "cloud"}, {"components", {{{"type", "Engine.SpriteRenderer"}, {"id", 81}}}}}}}};
    Forget();
    Enter(TypeCharacter::Duko, {Thing(1, "apple", Food, false, {{"_id", "apple"}}), Thing(2, "pear", Food, false, {{"_id", "pear"}})},
          nlohmann::json::array(), {{"_bubble", 80}}, nlohmann::json::array({bubble}));
    auto wish = Object::Find("bubble").GetComponent<objects::Bubble>();
    ASSERT_TRUE(wish);
    // The pear is on the wish list too, but second, so giving it leaves the bubble closed and does
    // not use up the wish for the apple.
    character_->SetItem(ItemNamed("pear"), false);
    EXPECT_EQ(wish->Status(), objects::Bubble::TypeStatusBubble::Closed);
    character_->SetItem(ItemNamed("apple"), false);
    EXPECT_EQ(wish->Status(), objects::Bubble::TypeStatusBubble::Opened);
    // 245 steps are a little over 4 s, and nothing touches the bubble in that time.
    H().Step(60 * 4 + 5);
    EXPECT_EQ(wish->Status(), objects::Bubble::TypeStatusBubble::Closed);
}

// A hovering item raises the hand on its side; crossing over swaps the hands within 0.1 s.
// An item let go over a character is with it only while it is held: not when the character
// refuses it, and no longer once a finger takes it back out of the hand.
TEST_F(CharacterTest, AnItemIsWithTheCharacterOnlyWhileHeld) {
    constexpr int Ball = 23;
    // The ball has no grips, so Duko has nothing to hold it by and refuses it, while the toy let
    // go at the same point is taken.
    Enter(TypeCharacter::Duko, {Thing(1, "toy", Toy, true), Thing(2, "ball", Ball, false)});
    auto ball = ItemNamed("ball");
    Carry(ball, {0, 0});
    Release(ball, {0, 0});
    H().Step();
    EXPECT_FALSE(character_->HasItem(ball));
    EXPECT_FALSE(ball->InCharacter());

    auto toy = ItemNamed("toy");
    Carry(toy, {0, 0});
    Release(toy, {0, 0});
    H().Step();
    ASSERT_EQ(Where(toy), "hand");
    EXPECT_TRUE(toy->InCharacter());
    // The down event alone has to free the item: no step runs between it and the checks.
    toy->Drag()->OnDown().Invoke(finger_);
    EXPECT_FALSE(character_->HasItem(toy));
    EXPECT_FALSE(toy->InCharacter());
}

// An item once held and now on the floor still names its old holder and hand in its record; its
// restore must not take another item out of that hand.
TEST_F(CharacterTest, AnItemHeldBeforeDoesNotEmptyTheHandOnReentry) {
    Forget();
    Enter(TypeCharacter::Duko, {Thing(1, "toy", Toy, true), Thing(2, "rattle", Toy, true)});
    auto rattle = ItemNamed("rattle");
    character_->SetItem(rattle, false);
    ASSERT_EQ(Where(rattle), "hand");
    // Takes the rattle out of the hand and away to x 10. The 3 s after the release let it come to
    // rest, so that its record no longer has the Arm state.
    Carry(rattle, {10, 2});
    Release(rattle, {0, 0});
    H().StepSeconds(3);
    auto toy = ItemNamed("toy");
    character_->SetItem(toy, false);
    ASSERT_EQ(Where(toy), "hand");
    auto before = objects::ItemSave::GetItemData(rattle->IdForSave);
    // These are preconditions of the test, hence ASSERT. The rattle's record has to name this
    // character and the very hand that now holds the toy, yet with a state other than Arm;
    // otherwise coming back into the room would prove nothing about old records.
    ASSERT_NE(before.TypeState, objects::TypeSaveState::Arm);
    ASSERT_EQ(before.CharacterId, character_->IdForSave);
    ASSERT_EQ(before.TypeArm, objects::ItemSave::GetItemData(toy->IdForSave).TypeArm);

    Enter(TypeCharacter::Duko, {Thing(1, "toy", Toy, true), Thing(2, "rattle", Toy, true)});
    EXPECT_EQ(Where(ItemNamed("toy")), "hand");
    EXPECT_FALSE(character_->HasItem(ItemNamed("rattle")));
}

TEST_F(CharacterTest, AHandRisesTowardAHoveringItem) {
    Forget();
    Enter(TypeCharacter::Gilla, {Thing(1, "toy", Toy, true)});
    auto toy = ItemNamed("toy");
    auto* anim = character_->Anim();
    auto skeleton = character_->SkeletonAnimation();
    toy->transform().SetPosition({-2, 0, 0});
    character_->SetInArea(toy);
    EXPECT_TRUE(anim->IsArmUp(objects::TypeArm::Left));
    EXPECT_EQ(skeleton->Current(objects::CharacterAnim::kLeftHandTrack).AnimationName(), "hand-up-left");
    toy->transform().SetPosition({2, 0, 0});
    // Seven steps are about 0.117 s, just past the 0.1 s within which the hands swap after the toy
    // moves from x -2 to x 2.
    H().Step(7);
    EXPECT_FALSE(anim->IsArmUp(objects::TypeArm::Left));
    EXPECT_TRUE(anim->IsArmUp(objects::TypeArm::Right));
    EXPECT_EQ(skeleton->Current(objects::CharacterAnim::kRightHandTrack).AnimationName(), "hand-up-right");
    // Given the item, the raised hand takes it and the hand items follow the hand bone.
    character_->SetItem(toy, false);
    H().Step(30);
    auto arm = character_->Arms()->Arm(objects::TypeArm::Right);
    auto bone = skeleton->BonePosition("center-items-r");
    ASSERT_TRUE(bone);
    EXPECT_NEAR(arm->ParentForArm().LocalPosition().x, bone->x, 1e-4);
    EXPECT_NEAR(arm->ParentForArm().LocalPosition().y, bone->y, 1e-4);
    EXPECT_TRUE(toy->transform().IsChildOf(arm->ParentForArm()));
    // The toy is held by now, so taking it out of the area must not bring the left hand up.
    character_->RemoveFromArea(toy);
    EXPECT_FALSE(anim->IsArmUp(objects::TypeArm::Left));
}

// Which track each play uses: body on 3, clothes skin on 0, sit skin on 4, drag hands on 5 and 6.
TEST_F(CharacterTest, EachPlayUsesItsTrack) {
    Forget();
    Enter(TypeCharacter::Pirra, {Thing(1, "toy", Toy, true)});
    auto* anim = character_->Anim();
    auto skeleton = character_->SkeletonAnimation();
    // Gives an empty name for a track on which nothing plays, which the checks below use to show
    // that a track was cleared.
    auto on = [&](int track) { return skeleton->Current(track).AnimationName(); };
    anim->PlaySleep();
    EXPECT_EQ(on(3), "sleep");
    anim->PlayHi();
    EXPECT_EQ(on(3), "sleep") << "a greeting leaves a sleeper asleep";
    anim->PlaySetLikeIdle();
    EXPECT_EQ(Stem(on(3)), "like-reaction") << "a gift's reaction plays even in sleep";
    // 600 steps are 10 s, long enough for the reaction to run out and for the body track to return
    // to sleep.
    H().Step(600);
    EXPECT_EQ(on(3), "sleep") << "and sleep comes back after it";
    anim->PlayDrag();
    EXPECT_EQ(on(3), "drag");
    EXPECT_EQ(on(5), "") << "no drag hand without a held item";
    anim->StopDrag();
    // The toy lies at x 7 and goes to the right hand, so the next drag adds its hand animation on
    // track 6, where the drag before it, with empty hands, left track 5 alone.
    character_->SetItem(ItemNamed("toy"), false);
    anim->PlayDrag();
    H().Step();
    EXPECT_EQ(on(6), "drag-hand-up-right");
    anim->StopDrag();
    H().Step();
    EXPECT_EQ(on(6), "");
    anim->PlaySit(objects::TypeClothes::Dress);
    EXPECT_EQ(on(4), "skin-sit-dress");
    anim->ChangeClothes(objects::TypeClothes::Dress);
    EXPECT_EQ(on(0), "skin-dress");
    // A jumpsuit plays nothing on the clothes track, so changing to it has to clear what the dress
    // left there and not merely start something new.
    anim->ChangeClothes(objects::TypeClothes::Jumpsuit);
    H().Step();
    EXPECT_EQ(on(0), "");
    anim->PlayKaraoke(objects::CharacterAnim::TypeKaraoke::Rhythm);
    EXPECT_EQ(on(3), "karaoke-rhythm");
    anim->PlayFall();
    EXPECT_EQ(on(3), "fall");
    anim->PlaySetItem();
    EXPECT_EQ(on(3), "takes-object");
    // Two seconds let takes-object finish. Stem is used because the idle that follows carries a
    // number.
    H().Step(120);
    EXPECT_EQ(Stem(on(3)), "idle");
}

// Every cast member's template builds; all but Yarlo wear the default clothes from the start.
TEST_F(CharacterTest, EveryCastTemplateBuilds) {
    Forget();
    // A built room has to exist first, because the members are dressed with its level below. The
    // error count is taken after it, so only messages caused by the templates count.
    Enter(TypeCharacter::Standart, nlohmann::json::array());
    int errors = H().Logs().Count(LogLevel::Error);
    // The names stand in the order of TypeCharacter's values, from 0 for Standart to 11 for Kesso,
    // and the loop compares each member's type with its index. A new cast member needs a name here
    // and a higher loop bound.
    const char* cast[] = {"Standart", "Duko", "Gilla", "Pirra", "Mirsel", "Varri", "Yarlo", "Wenda", "Orvin", "Fennet", "Tuppel", "Kesso"};
    for (int value = 0; value < 12; ++value) {
        SCOPED_TRACE(cast[value]);
        auto member = Templates::Instantiate<objects::Character>(std::string("Characters/") + cast[value], Vector3{0, 0, 0});
        ASSERT_TRUE(member);
        // These members are not in the room's _characters list, so the test runs the
        // initialization itself, the clothes first and then the character.
        member->InitializeClothes(world::Level::Instance());
        member->InitializeCharacter();
        EXPECT_TRUE(member->IsInitialized());
        EXPECT_EQ(static_cast<int>(member->GetTypeCharacter()), value);
        EXPECT_EQ(static_cast<bool>(member->CurentClothes()), member->GetTypeCharacter() != TypeCharacter::Yarlo);
        EXPECT_TRUE(member->Sounds());
    }
    H().Step(5);
    EXPECT_EQ(H().Logs().Count(LogLevel::Error), errors);
}

// A default hat is put on only while it is nowhere yet; taken off, it stays where it was left.
TEST_F(CharacterTest, TheDefaultHatIsWornUntilItIsPutSomewhere) {
    Forget();
    Enter(TypeCharacter::Varri, nlohmann::json::array(), nlohmann::json::array(), {{"_defaultHat", "Hats/Varri_Hat"}});
    auto hat = character_->Hat()->CurrentItem();
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->GetId(), "Varri_Hat");
    EXPECT_EQ(objects::ItemSave::GetItemData(hat->IdForSave).TypeState, objects::TypeSaveState::Hat);
    Enter(TypeCharacter::Varri, nlohmann::json::array(), nlohmann::json::array(), {{"_defaultHat", "Hats/Varri_Hat"}});
    // The earlier Ref belongs to the room just left, so the hat is fetched anew.
    hat = character_->Hat()->CurrentItem();
    ASSERT_TRUE(hat) << "worn again after a room change";
    character_->ThrowHat();
    H().Step(60);
    EXPECT_FALSE(character_->CheckItemHat());
    // The character's fields still name the default hat, but the hat has a place of its own by
    // now, and that record keeps it off the head.
    Enter(TypeCharacter::Varri, nlohmann::json::array(), nlohmann::json::array(), {{"_defaultHat", "Hats/Varri_Hat"}});
    EXPECT_FALSE(character_->CheckItemHat()) << "a hat on the floor stays on the floor";
    // One hat in all: finding it on the floor must not lead to a second one being made for the
    // head.
    EXPECT_EQ(Object::FindAll<objects::ItemHat>(true).size(), 1u);
    Object::FindAll<objects::ItemHat>(true)[0]->GetComponent<objects::Item>()->ApplyToShelf();
    Enter(TypeCharacter::Varri, nlohmann::json::array(), nlohmann::json::array(), {{"_defaultHat", "Hats/Varri_Hat"}});
    EXPECT_FALSE(character_->CheckItemHat()) << "a hat in the shelf stays in the shelf";
    ASSERT_EQ(Object::FindAll<objects::ItemHat>(true).size(), 1u);
    // A hat in the shelf still exists as an inactive object. It is found because FindAll is asked
    // to include those.
    EXPECT_FALSE(Object::FindAll<objects::ItemHat>(true)[0]->object().ActiveSelf());
}

// The pupils turn toward the nearest moving object, and back when nothing moves.
TEST_F(CharacterTest, TheEyesFollowTheNearestMovingObject) {
    nlohmann::json eyes = {{"name", "eyes"},
                           {"position", {0, 1, 0}},
                           {"components", {{{"type", "Sandbox.Gameplay.Characters.CharacterEyes"}, {"id", 85}, {"fields", {{"_pupils", 86}}}}}},
                           {"children", {{{"id", 86}, {"name", "pupils"}, {"position", {0.1, 0, 0}}}}}};
    Forget();
    Enter(TypeCharacter::Orvin, {Thing(1, "near", Toy, false), Thing(2, "far", Toy, false)}, nlohmann::json::array(), {{"_eyes", 85}},
          nlohmann::json::array({eyes}));
    Transform pupils = Object::Find("pupils").transform();
    // near is 3 away from the eyes at (0, 1) and far is 8 away on the other side. far is added
    // first, so being first in the list cannot pass for being nearest.
    ItemNamed("near")->transform().SetPosition({3, 1, 0});
    ItemNamed("far")->transform().SetPosition({-8, 1, 0});
    Room()->AddActiveItem(ItemNamed("far"));
    Room()->AddActiveItem(ItemNamed("near"));
    H().Step();
    // The shift has the length of near's distance, 3, and not of far's, 8.
    EXPECT_EQ(pupils.LocalPosition(), (Vector3{0, -3, 0}));
    // With both gone the pupils return to 0.1, their place in the scene text, and not to zero.
    Room()->RemoveActiveItem(ItemNamed("near"));
    Room()->RemoveActiveItem(ItemNamed("far"));
    H().Step();
    EXPECT_EQ(pupils.LocalPosition(), (Vector3{0.1f, 0, 0}));
}

// Left alone, a character idles plainly for 5 s, then in variants, and is bored after 15 s;
// after boredom the plain idle comes back.
TEST_F(CharacterTest, IdleVariantsAndBoredomComeOnlyAfterAWhile) {
    Forget();
    Enter(TypeCharacter::Tuppel, nlohmann::json::array());
    std::vector<std::pair<float, std::string>> seen;
    // Covers 40 s at 60 steps a second. Only changes of name are stored, each with the time it was
    // first seen, so a plain idle that repeats makes a single entry.
    for (int frame = 0; frame < 60 * 40; ++frame) {
        H().Step();
        std::string now = Body();
        if (seen.empty() || seen.back().second != now) seen.push_back({frame / 60.0f, now});
    }
    bool bored = false;
    for (size_t i = 0; i < seen.size(); ++i) {
        const auto& [at, name] = seen[i];
        // The last entry has no successor because the recording stops there, so it is treated as
        // followed by idle-1 and passes.
        std::string next = i + 1 < seen.size() ? seen[i + 1].second : "idle-1";
        if (name == "idle-2" || name == "idle-3") {
            // at counts from the start of the recording, so this bound bites on the first variant;
            // one that comes after a later plain idle is past it anyway.
            EXPECT_GT(at, objects::CharacterAnim::kRandomIdleTime);
            // Boredom may still step in before the plain idle.
            EXPECT_TRUE(next == "idle-1" || next == "boring") << next;
        }
        if (name == "boring") {
            bored = true;
            EXPECT_GT(at, objects::CharacterAnim::kBoringTime);
            EXPECT_EQ(next, "idle-1");
        }
    }
    // The checks in the loop say nothing about a name that never came up, so this one demands that
    // boredom really set in within the 40 s.
    EXPECT_TRUE(bored);
}

// Two characters with the same default hat each wear a copy of their own.
TEST_F(CharacterTest, TwoCharactersWithOneKindOfHatEachWearTheirOwn) {
    Forget();
    twin_ = true;
    // Enter gives both characters the same fields, so both name the same hat template as their
    // default.
    Enter(TypeCharacter::Varri, nlohmann::json::array(), nlohmann::json::array(), {{"_defaultHat", "Hats/Varri_Hat"}});
    auto twin = Object::Find("twin").GetComponent<objects::Character>();
    ASSERT_TRUE(twin);
    auto mine = character_->Hat()->CurrentItem();
    auto theirs = twin->Hat()->CurrentItem();
    ASSERT_TRUE(mine && theirs);
    EXPECT_NE(mine, theirs);
    // Being different objects is not enough: each hat also has to name its own wearer, or the two
    // could be mixed up when one is taken off.
    EXPECT_EQ(mine->GetCharacter(), character_);
    EXPECT_EQ(theirs->GetCharacter(), twin);
}

// A clothing's hat given to another character comes back to the clothing's wearer when it
// dresses in that clothing again, and leaves the other head: one hat is never on two heads.
TEST_F(CharacterTest, AClothingsHatComesBackFromAnotherHeadOnDressingAgain) {
    Forget();
    twin_ = true;
    Enter(TypeCharacter::Gilla, {Thing(1, "overalls", Clothes, false, {{"_currentClothes", "Test/overalls"}}),
                                 Thing(2, "gown", Clothes, false, {{"_currentClothes", "Test/gown"}})});
    auto twin = Object::Find("twin").GetComponent<objects::Character>();
    ASSERT_TRUE(twin);
    character_->SetItem(ItemNamed("gown"), false);
    auto gownHat = character_->Hat()->CurrentItem();
    ASSERT_TRUE(gownHat);
    // The finger takes the hat off the head at once, with no step between, and leaves it free to
    // be given to the twin.
    gownHat->Drag()->OnDown().Invoke(finger_);
    EXPECT_FALSE(character_->CheckItemHat());
    twin->SetItem(gownHat, false);
    ASSERT_EQ(twin->Hat()->CurrentItem(), gownHat);

    // The overalls come in between so that the gown is no longer worn and putting it on is a
    // change again. That second dressing has to fetch its hat although the twin is wearing it.
    character_->SetItem(ItemNamed("overalls"), false);
    character_->SetItem(ItemNamed("gown"), false);
    H().Step();
    EXPECT_EQ(character_->Hat()->CurrentItem(), gownHat);
    EXPECT_FALSE(twin->Hat()->CurrentItem() == gownHat);
    // The move has to be complete on three sides: the first character's head holds the hat, the
    // twin's does not, and the hat itself names its new wearer.
    EXPECT_EQ(gownHat->GetCharacter(), character_);
}

// Voice lines are found by name; a loop replaces what plays and a one-shot stops a loop first.
TEST(CharacterSoundsTest, VoiceLinesAreChosenByName) {
    // Runs on a harness of its own without a room, since the sounds component is given just an
    // audio source and a list of voices.
    Harness h;
    // The clips get different names, so the name of the source's clip tells which line was chosen.
    Assets::Add<AudioClip>("voices/hi", AudioClip::Tone("hi", 0.5f));
    Assets::Add<AudioClip>("voices/sleep", AudioClip::Tone("sleep", 2.0f));
    Object o = Object::Create("character");
    auto source = o.AddComponent<AudioSource>();
    auto sounds = o.AddComponent<objects::CharacterSounds>();
    sounds->_voice = source;
    objects::Voice hi, sleep;
    // PlayVoice is asked with the text of the enumerator: "hi_1" finds TypeVoice::hi_1 and
    // "sleeping" finds TypeVoice::sleeping. The name of the clip plays no part in the search.
    hi.typeVoice = objects::TypeVoice::hi_1;
    hi.sound = AssetRef<AudioClip>("voices/hi");
    sleep.typeVoice = objects::TypeVoice::sleeping;
    sleep.sound = AssetRef<AudioClip>("voices/sleep");
    sounds->_voices = {hi, sleep};

    sounds->PlayVoice("sleeping", true);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Clip()->Name(), "sleep");
    sounds->PlayVoice("bye", false);  // no such line: the loop plays on
    EXPECT_TRUE(source->Loop());
    EXPECT_EQ(source->Clip()->Name(), "sleep");
    sounds->PlayVoice("hi_1", false);
    EXPECT_FALSE(source->Loop());
    EXPECT_EQ(source->Clip()->Name(), "hi");
    sounds->StopVoice();
    EXPECT_FALSE(source->IsPlaying());
}

// An item's table of per-character offsets moves it in that cast member's hand and on that
// cast member's head, and only there.
TEST_F(CharacterTest, PerCharacterOffsetsPlaceAHeldItemAndAHat) {
    // Completes one table row with the cast member it applies to; fields is a copy, so the
    // caller's object stays as it was.
    auto row = [](TypeCharacter who, nlohmann::json fields) {
        fields["typeCharacter"] = static_cast<int>(who);
        return fields;
    };
    // The tables for hands and for hats both use the key _spetialHatPositions, in this spelling.
    // Only an offset for the right hand is given, the hand that takes an item lying at x 7.
    auto arms = nlohmann::json::array({{{"type", "Sandbox.Gameplay.Items.SpecialArmPositions"},
                                        {"fields", {{"_spetialHatPositions", {row(TypeCharacter::Duko, {{"offsetPositionRight", {0.5, 0.25}}})}}}}}});
    auto hats = nlohmann::json::array({{{"type", "Sandbox.Gameplay.Items.ItemHat"}},
                                       {{"type", "Sandbox.Gameplay.Items.SpecialHatPositions"},
                                        {"fields", {{"_spetialHatPositions", {row(TypeCharacter::Duko, {{"offsetPosition", {0.0, 0.4}}, {"rotation", 15}})}}}}}});
    struct Placed { Vector3 position; float angle; };
    // Makes a first visit each time, gives the item and waits 1 s for it to settle. It returns
    // plain values and not a Ref, because the next call replaces the room. The position is local,
    // so it is measured from whatever holds the item.
    auto place = [&](TypeCharacter who, nlohmann::json item) {
        Forget();
        Enter(who, {item});
        auto thing = ItemNamed(item["name"]);
        character_->SetItem(thing, false);
        H().StepSeconds(1.0f);
        return Placed{thing->transform().LocalPosition(), thing->transform().LocalEulerAngles().z};
    };
    Placed plain = place(TypeCharacter::Duko, Thing(1, "toy", Toy, true));
    Placed offset = place(TypeCharacter::Duko, Thing(1, "toy", Toy, true, {}, arms));
    Placed other = place(TypeCharacter::Gilla, Thing(1, "toy", Toy, true, {}, arms));
    Placed otherPlain = place(TypeCharacter::Gilla, Thing(1, "toy", Toy, true));
    // In a hand the offset is taken off: (0.5, 0.25) moves the toy by (-0.5, -0.25). On the head,
    // further down, it is added, so 0.4 raises the hat by 0.4.
    EXPECT_NEAR(offset.position.x - plain.position.x, -0.5f, 1e-3f);
    EXPECT_NEAR(offset.position.y - plain.position.y, -0.25f, 1e-3f);
    // The table has a row for Duko only, so in Gilla's hand the toy sits just where one without a
    // table does.
    EXPECT_NEAR(other.position.x, otherPlain.position.x, 1e-3f);

    Placed cap = place(TypeCharacter::Duko, Thing(1, "cap", Hat, false, {}, {{{"type", "Sandbox.Gameplay.Items.ItemHat"}}}));
    Placed turned = place(TypeCharacter::Duko, Thing(1, "cap", Hat, false, {}, hats));
    EXPECT_NEAR(turned.position.y - cap.position.y, 0.4f, 1e-3f);
    // Euler angles may wrap, so the difference is brought into the range from -180 to 180 first: a
    // turn from 355 to 10 gives -345, which becomes 15.
    EXPECT_NEAR(std::remainder(turned.angle - cap.angle, 360.0f), 15.0f, 1e-2f);
}

// A ball or a hat let go above a character is caught on its way down; other things, and what
// was thrown out rather than let go, fall past.
TEST_F(CharacterTest, AFlyingBallOrHatIsCaughtOnTheWayDown) {
    constexpr int Ball = 23;
    struct Row {
        const char* name;
        nlohmann::json item;
        bool thrownOut;
        const char* where;
    };
    const std::vector<Row> rows = {
        {"a ball lands in a hand", Thing(1, "ball", Ball, true), false, "hand"},
        {"a hat lands on the head", Thing(1, "cap", Hat, false, {}, {{{"type", "Sandbox.Gameplay.Items.ItemHat"}}}), false, "hat"},
        {"a toy falls past", Thing(1, "toy", Toy, true), false, "thrown"},
        {"a ball thrown out falls past", Thing(1, "ball", Ball, true), true, "thrown"},
        {"a ball without grips is caught and thrown out again", Thing(1, "ball", Ball, false), false, "thrown"},
    };
    // Gives the items that fall past the character something to land on; it has to be set before
    // the loop's first Enter.
    band_ = true;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Forget();
        Enter(TypeCharacter::Duko, {row.item});
        auto item = ItemNamed(row.item["name"]);
        // Both branches start the fall at (0, 3), right above the character. ThrowAway stands for
        // being thrown out, while Carry and Release go through a finger; only an item let go in
        // the second way may be caught.
        if (row.thrownOut) {
            item->transform().SetPosition({0, 3, 0});
            item->ThrowAway(0, objects::TypeForceDirection::Random, false);
        } else {
            Carry(item, {0, 3});
            Release(item, {0, 0});
        }
        // 3 s cover the fall past the character and the landing. The status has to be Static in
        // each row by then, whether the item is in a hand, on the head or on the floor.
        H().StepSeconds(3.0f);
        EXPECT_EQ(Where(item), row.where);
        EXPECT_EQ(item->GetTypeObjectStatus(), objects::TypeObjectStatus::Static);
        if (std::string(row.where) == "thrown") {
            // Down on the band, where its record puts it.
            EXPECT_LT(item->transform().Position().y, -2.4f);
            // The record has to agree with where the item came to rest, or the next visit would
            // put it somewhere else.
            auto record = objects::ItemSave::GetItemData(item->IdForSave);
            EXPECT_EQ(record.TypeState, objects::TypeSaveState::Floor);
            EXPECT_NEAR(record.LocalPosition.y, item->transform().LocalPosition().y, 1e-3f);
        }
    }
}

}  // namespace

