/*
 * Checks two kinds of item behaviour: the table of which cast members like an item, and the
 * listeners that animate, mirror and sound an item while a character holds or wears it. The likes
 * tests fill a bare table component and read it back through its lookup. The listener tests build
 * a room as JSON, load it, hand the item to the character, and press on the item to take it away
 * again. An item must be described and the room entered before it can be given, since entering is
 * what finds the character. Most checks run straight after the action, before time is stepped,
 * because the reaction has to be immediate.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Assets.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "objects/CastOrder.h"
#include "objects/Character.h"
#include "objects/CharacterArms.h"
#include "objects/CharacterHat.h"
#include "objects/CharacterSave.h"
#include "objects/ItemStatusForCharacters.h"
#include "shelf/ObjectInShelf.h"
#include "tests/world/PropFixture.h"

using namespace engine;
using objects::TypeCharacter;
using objects::TypePreferredItem;

namespace {

// Values for an item's _typeTag. Reacting also branches on Hat to choose the sound field and
// whether the item gets a hat component or two arm points.
constexpr int Hat = 3, Toy = 16;

// Likes written one letter a cast member in the table's cast order: N none, L like, D dislike.
std::vector<objects::StatusForCharacter> Rows(const std::string& letters) {
    // The letter's position picks the cast member, so a string must not be longer than
    // kCastTableOrder: the index is not checked. "LD" gives the first member Like and the second
    // Dislike; a letter other than L or D counts as None.
    std::vector<objects::StatusForCharacter> rows;
    for (size_t i = 0; i < letters.size(); ++i)
        rows.emplace_back(objects::kCastTableOrder[i], letters[i] == 'L'   ? TypePreferredItem::Like
                                                       : letters[i] == 'D' ? TypePreferredItem::Dislike
                                                                           : TypePreferredItem::None);
    return rows;
}

class ItemLikesTest : public RoomTest {
protected:
    Ref<objects::ItemStatusForCharacters> Table() {
        return Object::Create("dish").AddComponent<objects::ItemStatusForCharacters>();
    }
};

TEST_F(ItemLikesTest, ANewTableHasEveryCastMemberCaringForNothing) {
    auto table = Table();
    ASSERT_EQ(table->_statusForCharacters.size(), objects::kCastTableOrder.size());
    for (size_t i = 0; i < objects::kCastTableOrder.size(); ++i) {
        // Row order matters as well as content, because the table is expected to list the cast in
        // the same order as kCastTableOrder.
        EXPECT_EQ(table->_statusForCharacters[i].typeCharacter, objects::kCastTableOrder[i]);
        EXPECT_EQ(table->GetPreferredItem(objects::kCastTableOrder[i]), TypePreferredItem::None);
    }
    // A lookup that finds no row answers None, so callers need not check for the row first.
    EXPECT_EQ(table->GetPreferredItem(TypeCharacter::Standart), TypePreferredItem::None) << "no row of Standart";
}

// Each cast member reads its own column; a replaced table answers with the new likes only.
TEST_F(ItemLikesTest, EachCastMemberReadsItsOwnLike) {
    struct Row {
        TypeCharacter who;
        TypePreferredItem before, after;
    };
    // Every position changes between the two strings: L becomes D, D becomes N and N becomes L. A
    // row left over from the first table would therefore show up for whichever cast member it
    // belongs to. Both strings need one letter for each entry of kCastTableOrder.
    const std::string before = "LDNLDNLDNLD", after = "DNLDNLDNLDN";
    auto table = Table();
    table->UpdateStatuses(Rows(before));
    std::vector<Row> rows;
    for (size_t i = 0; i < objects::kCastTableOrder.size(); ++i) {
        auto like = [](char c) { return c == 'L' ? TypePreferredItem::Like : c == 'D' ? TypePreferredItem::Dislike : TypePreferredItem::None; };
        rows.push_back({objects::kCastTableOrder[i], like(before[i]), like(after[i])});
    }
    for (const auto& row : rows) EXPECT_EQ(table->GetPreferredItem(row.who), row.before) << objects::TypeCharacterName(row.who);
    // Handing the table its own rows keeps them.
    table->UpdateStatuses(table->_statusForCharacters);
    // The argument was the table's own list, so an update that emptied the list before reading
    // from it would lose the rows here.
    for (const auto& row : rows) EXPECT_EQ(table->GetPreferredItem(row.who), row.before) << objects::TypeCharacterName(row.who);
    table->UpdateStatuses(Rows(after));
    for (const auto& row : rows) EXPECT_EQ(table->GetPreferredItem(row.who), row.after) << objects::TypeCharacterName(row.who);
}

TEST_F(ItemLikesTest, OneCastMemberChangesEveryRowOfItsOwn) {
    auto table = Table();
    // Duko has two rows, at index 0 and 2, with Gilla between them, so an update that stops at the
    // first match can be told from one that goes through the whole list.
    table->UpdateStatuses({{TypeCharacter::Duko, TypePreferredItem::Dislike},
                           {TypeCharacter::Gilla, TypePreferredItem::Dislike},
                           {TypeCharacter::Duko, TypePreferredItem::None}});
    table->UpdateStatuses(TypeCharacter::Duko, TypePreferredItem::Like);
    EXPECT_EQ(table->GetPreferredItem(TypeCharacter::Duko), TypePreferredItem::Like);
    // The lookup gives a single answer for Duko and cannot show that both rows changed, so the
    // later row is read directly.
    EXPECT_EQ(table->_statusForCharacters[2].typePreferredItem, TypePreferredItem::Like);
    EXPECT_EQ(table->GetPreferredItem(TypeCharacter::Gilla), TypePreferredItem::Dislike);
}

// A character with hands and a hat slot, and items that react to being held or worn: each has
// a skeleton child "look" (component 700 + id) and its own sound source (600 + id).
class ItemListenersTest : public PropRoomTest {
protected:
    // The base set-up runs first. The two save tables are reached through static calls and outlive
    // a single test, so they are emptied to keep saved items and characters from leaking into the
    // next one.
    void SetUp() override {
        PropRoomTest::SetUp();
        frame::AllServices::Container().RegisterSingle<frame::ISaveService>(std::make_shared<frame::SaveService>());
        objects::ItemSave::ItemDataTable()->clear();
        objects::CharacterSave::CharacterDataTable()->clear();
        // The clip lasts a quarter of a second, and the waiting times in the tests below are
        // chosen against that length.
        Assets::Add<AudioClip>("Test/loop", AudioClip::Tone("loop", 0.25f));
    }

    // Builds the JSON for one item with its listener. Passing null for the fields leaves the
    // listener with an empty field set, for a listener that neither animates nor sounds; passing
    // an object, even an empty one, gets the skeleton, source, track and sound filled in.
    static nlohmann::json Reacting(int id, const std::string& name, int tag, const std::string& listener, nlohmann::json fields) {
        nlohmann::json item = ItemObject(id, name, {6.0f + static_cast<float>(id), 2}, {{"_typeTag", tag}});
        auto& components = item["components"];
        components.push_back({{"type", "Engine.AudioSource"}, {"id", 600 + id}});
        components.push_back({{"type", "Gameplay.UI.BottomShelf.ObjectInShelf"}});
        if (!fields.is_null()) {
            fields["_skeletonAnimation"] = 700 + id;
            fields["_audioSource"] = 600 + id;
            fields["_animationName"] = "animation";
            fields["_animationTrack"] = 2;
            fields[tag == Hat ? "_actionSound" : "_soundAction"] = "Test/loop";
        }
        components.push_back({{"type", listener}, {"fields", fields.is_null() ? nlohmann::json::object() : fields}});
        if (tag == Hat) components.push_back({{"type", "Sandbox.Gameplay.Items.ItemHat"}});
        // This assignment replaces the whole child list, so it has to come before the arm points
        // are appended below.
        item["children"] = {{{"name", name + "-look"},
                             {"components", {{{"type", "Engine.Skeleton"}, {"id", 700 + id}, {"fields", {{"skeletonData", "skeletons/poof_effect.json"}}}}}}}};
        if (tag != Hat) {
            // Index 1 is a component that ItemObject put there. The components above are appended
            // at the end, so they do not shift it.
            item["components"][1]["fields"]["_pointForLeftArm"] = 1000 + id;
            item["components"][1]["fields"]["_pointForRightArm"] = 2000 + id;
            item["children"].push_back({{"id", 1000 + id}, {"name", name + "-l"}});
            item["children"].push_back({{"id", 2000 + id}, {"name", name + "-r"}});
        }
        return item;
    }

    // Loads a room holding the given items and one character at the origin, then keeps that
    // character in character_. The edits go through a reference into the scene, so they are part
    // of what is dumped and loaded.
    void Enter(nlohmann::json items) {
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        nlohmann::json itemIds = nlohmann::json::array();
        // The room's list takes the object id plus 100, so item 1 is listed as 101, the same
        // offset as between the character object 90 and its component 190.
        for (auto& item : items) itemIds.push_back(item["id"].get<int>() + 100);
        room["components"][0]["fields"]["_items"] = itemIds;
        room["components"][0]["fields"]["_characters"] = {190};
        room["components"][0]["fields"]["_charactersStack"] = 191;
        room["children"][0]["children"] = items;
        nlohmann::json character = {
            {"id", 90}, {"name", "character"}, {"position", {0, 0, 0}},
            {"components",
             {{{"type", "Engine.Skeleton"}, {"fields", {{"skeletonData", "skeletons/character.json"}}}},
              {{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {2, 2}}}}},
              {{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", 190},
               {"fields", {{"_typeCharacter", static_cast<int>(TypeCharacter::Duko)}, {"IsShelfCharacter", false}}}}}}};
        room["children"].push_back({{"name", "Characters"},
                                    {"components", {{{"type", "Sandbox.Gameplay.Characters.CharactersStack"}, {"id", 191}}}},
                                    {"children", {character}}});
        // A failed assert leaves only this helper, not the calling test, and it needs the helper
        // to return void.
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "ListenerRoom"));
        H().Step(2);
        character_ = Object::Find("character").GetComponent<objects::Character>();
        ASSERT_TRUE(character_ && character_->IsInitialized());
    }

    static Ref<Skeleton> Look(Ref<objects::Item> item) { return item->GetComponentInChildren<Skeleton>(); }
    // Track 2 is the one Reacting writes into _animationTrack; the name is empty when nothing
    // plays on it.
    static std::string Playing(Ref<objects::Item> item) { return Look(item)->Current(2).AnimationName(); }

    // Held out beside the character on one side, then given: it goes to the hand of that side.
    void Give(Ref<objects::Item> item, objects::TypeArm side) {
        // The character stands at x 0, so -3 is its left and 3 its right. SetItem is not told a
        // hand, so the position and the SetInArea call must come before it.
        item->transform().SetPosition({side == objects::TypeArm::Left ? -3.0f : 3.0f, 0, 0});
        character_->Arms()->SetInArea(item);
        character_->SetItem(item, false);
    }

    // Null until Enter has run, and replaced each time a new room is entered.
    Ref<objects::Character> character_;
};

// In the left hand the toy is mirrored, for the shelf too, at once; in the right hand it is not.
// Taken from the hand it is unmirrored and silent at once.
TEST_F(ItemListenersTest, AToyPlaysWhileHeldAndFacesTheHandItIsIn) {
    using objects::TypeArm;
    // One case: the listener to attach, whether it animates and sounds, the hand used, and the x
    // scale expected in that hand, -1 for mirrored and 1 for not.
    struct Row {
        const char* name;
        const char* listener;
        bool plays;
        TypeArm arm;
        float side;
    };
    const std::vector<Row> rows = {
        {"a playing toy in the left hand", "Sandbox.Gameplay.Items.ItemArmAnimationTrigger", true, TypeArm::Left, -1},
        {"a playing toy in the right hand", "Sandbox.Gameplay.Items.ItemArmAnimationTrigger", true, TypeArm::Right, 1},
        {"a facing toy in the left hand", "Sandbox.Gameplay.Items.ItemArmLookSwitcher", false, TypeArm::Left, -1},
        {"a facing toy in the right hand", "Sandbox.Gameplay.Items.ItemArmLookSwitcher", false, TypeArm::Right, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Enter({Reacting(1, "toy", Toy, row.listener, row.plays ? nlohmann::json::object() : nlohmann::json())});
        auto toy = PropRoomTest::ItemNamed("toy");
        auto source = toy->GetComponent<AudioSource>();
        auto inShelf = toy->GetComponent<shelf::ObjectInShelf>();
        Give(toy, row.arm);
        ASSERT_EQ(character_->Arms()->ItemIn(row.arm), toy);
        EXPECT_EQ(toy->transform().LocalScale().x, row.side);
        EXPECT_EQ(Playing(toy), row.plays ? "animation" : "");
        EXPECT_EQ(source->IsPlaying(), row.plays);
        EXPECT_EQ(inShelf->DefaultItemSize.x, row.plays ? row.side : 1.0f) << "only the playing toy tells the shelf";
        // One second is four rounds of the clip, so a sound played just once would have ended by
        // now.
        H().StepSeconds(1.0f);
        EXPECT_EQ(source->IsPlaying(), row.plays) << "the sound loops";
        EXPECT_EQ(Playing(toy), row.plays ? "animation" : "");

        // Pressing on the item is what takes it out of the hand; no time is stepped afterwards, so
        // the checks below see the immediate result.
        toy->Drag()->OnDown().Invoke(finger_);
        EXPECT_FALSE(character_->Arms()->Holds(toy));
        EXPECT_EQ(toy->transform().LocalScale().x, 1.0f);
        EXPECT_EQ(inShelf->DefaultItemSize.x, 1.0f);
        EXPECT_EQ(Playing(toy), "");
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FALSE(source->Loop());
    }
}

// A worn hat plays its loop; taken off, its picture stops at once and its sound ends with the
// round it is in.
TEST_F(ItemListenersTest, AWornHatPlaysAndItsSoundFinishesTheRoundWhenTakenOff) {
    Enter({Reacting(1, "cap", Hat, "Sandbox.Gameplay.Items.ItemHatAnimationTrigger", nlohmann::json::object())});
    auto cap = PropRoomTest::ItemNamed("cap");
    auto source = cap->GetComponent<AudioSource>();
    // No SetInArea call is needed here, as a hat goes to the hat slot and not to a side.
    character_->SetItem(cap, false);
    ASSERT_EQ(character_->Hat()->CurrentItem(), cap);
    EXPECT_EQ(Playing(cap), "animation");
    EXPECT_TRUE(source->IsPlaying());
    // 0.6 seconds is two full rounds and 0.1 into the third, so the hat is taken off in the middle
    // of a round.
    H().StepSeconds(0.6f);
    EXPECT_TRUE(source->IsPlaying()) << "the sound loops while worn";

    cap->Drag()->OnDown().Invoke(finger_);
    EXPECT_FALSE(character_->Hat()->CurrentItem());
    EXPECT_EQ(Playing(cap), "");
    EXPECT_FALSE(source->Loop());
    EXPECT_TRUE(source->IsPlaying()) << "the round in progress plays on";
    // About 0.15 seconds of that round remain, and no round is longer than 0.25, so 0.3 is enough
    // for the sound to end.
    H().StepSeconds(0.3f);
    EXPECT_FALSE(source->IsPlaying());
}

}  // namespace
