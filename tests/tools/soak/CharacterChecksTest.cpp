/*
 * Checks the soak tool's rules for a room at rest: where each character and held item is, whether
 * both sides of each link agree, and whether the saved records say the same. The fixture builds a
 * small room from JSON, drops the characters into place by simulated drags and lets it settle. One
 * test expects no faults, and another plants one fault at a time in a freshly loaded room and
 * looks for its message. The remaining tests need no room and feed the place map and the growth
 * watch with plain values.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/physics/Physics.h"
#include "objects/Character.h"
#include "objects/CharacterArms.h"
#include "objects/CharacterSave.h"
#include "objects/Skateboard.h"
#include "tests/world/PropFixture.h"
#include "tools/soak/CharacterPlaces.h"
#include "tools/soak/ItemPlaces.h"
#include "tools/soak/LiveCounts.h"
#include "world/FloorCollider.h"

using namespace engine;

namespace {

// A room with a floor, a seat, a seating cell, a board, two characters and a toy with grips:
// "a" is let go onto the seat, "b" into the cell, and "b" is given the toy.
class CharacterChecksTest : public PropRoomTest {
protected:
    // The collider is a trigger, and the component passed in is what makes the box a floor, a
    // seat, a cell or a board.
    static nlohmann::json Box(int id, const char* name, Vector2 at, Vector2 size, nlohmann::json component) {
        return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}},
                {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {size.x, size.y}}}}}, component}}};
    }
    // The character component's id is the object's id plus 100, so object 10 is referred to as 110
    // in the room's list of characters.
    static nlohmann::json CharacterObject(int id, const char* name, Vector2 at) {
        return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}},
                {"components",
                 {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 2}}, {"offset", {0, 0.5}}}}},
                  {{"type", "Engine.Skeleton"}, {"fields", {{"skeletonData", "skeletons/character.json"}}}},
                  {{"type", "Sandbox.Gameplay.Characters.Character"}, {"id", id + 100}, {"fields", {{"IsShelfCharacter", false}}}}}}};
    }

    void LoadRestingRoom() {
        // The save tables are static and outlast a scene. Left filled, they would carry records
        // from one planted fault into the next load.
        objects::CharacterSave::CharacterDataTable()->clear();
        objects::ItemSave::ItemDataTable()->clear();
        auto scene = RoomScene(64);
        auto& room = scene["objects"][1];
        auto& fields = room["components"][0]["fields"];
        // These numbers are component ids and must match the ones given to the objects below: 101
        // the floor, 102 the seat, 103 the chair's cell, 105 the characters' stack, 110 and 111
        // the characters, 108 the toy.
        fields["_floor"] = 101;
        fields["_floorColliders"] = {102};
        fields["_cells"] = {103};
        fields["_charactersStack"] = 105;
        fields["_characters"] = {110, 111};
        fields["_items"] = {108};
        room["children"][0]["children"] = {
            {{"id", 8}, {"name", "toy"}, {"position", {-12, -3, 0}},
             {"components",
              {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}}}},
               {{"type", "Sandbox.Gameplay.Items.Item"}, {"id", 108}, {"fields", {{"_typeTag", 16}, {"_pointForLeftArm", 81}, {"_pointForRightArm", 82}}}}}},
             {"children", {{{"id", 81}, {"name", "toy-l"}}, {{"id", 82}, {"name", "toy-r"}}}}}};
        room["children"].push_back(Box(1, "Floor", {0, -3}, {64, 2}, {{"type", "Sandbox.Gameplay.FloorCollider"}, {"id", 101}}));
        room["children"].push_back(
            Box(2, "Seat", {6, 0}, {2, 1}, {{"type", "Sandbox.Gameplay.FloorCollider"}, {"id", 102}, {"fields", {{"_isSitting", true}}}}));
        room["children"].push_back(
            {{"name", "Prop"},
             {"children", {Box(3, "Chair", {-6, 0}, {1, 1}, {{"type", "Sandbox.Gameplay.Cell"}, {"id", 103}, {"fields", {{"_isSitting", true}}}})}}});
        room["children"].push_back(Box(4, "Board", {0, -2}, {2, 3}, {{"type", "Sandbox.Gameplay.Lobby.Skateboard"}, {"id", 104}}));
        room["children"].push_back({{"id", 5},
                                    {"name", "Characters"},
                                    {"components", {{{"type", "Sandbox.Gameplay.Characters.CharactersStack"}, {"id", 105}}}},
                                    {"children", {CharacterObject(10, "a", {-14, -3}), CharacterObject(11, "b", {14, -3})}}});
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "CharacterChecksRoom"));
        H().Step();
        // A failed ASSERT leaves this function but not the test that called it, so the test goes
        // on with an unfinished room.
        ASSERT_TRUE(world::Level::Instance() && world::Level::Instance()->IsBuilt());
        Object::Find("Board").AddComponent<Body>()->SetType(BodyType::Kinematic);
        // The prop is a type of the tests, so it is attached here and told about its cell by hand
        // instead of being authored in the scene.
        Object::Find("Prop").AddComponent<TestProp>()->SetCells({CellNamed("Chair")});
        H().Step();
        // The character's collider is 1 by 2 and centred 0.5 above its position. At (6.3, -0.5) it
        // covers x from 5.8 to 6.8 and y from -1 to 1, which overlaps the seat authored at (6, 0).
        Put(Named("a"), {6.3f, -0.5f});
        Put(Named("b"), {-6, -1});
        // Comes after both drops, so b is already in the cell when it receives the toy.
        Named("b")->SetItem(ItemNamed("toy"), false);
        H().StepSeconds(1);
    }

    // Imitates a drag from press to release. The transform is set directly, so physics has to be
    // synchronised and stepped before the release, or the character would be let go without having
    // noticed what it overlaps. The finger's inertia is cleared so that the release carries no
    // throw.
    void Put(Ref<objects::Character> character, Vector2 to) {
        character->Drag()->OnDown().Invoke(finger_);
        character->transform().SetPosition({to.x, to.y, 0});
        Physics::SyncTransforms();
        H().Step(2);
        finger_.inertia = {0, 0};
        character->Drag()->OnUp().Invoke(finger_);
    }
    // Looks the character up again at each call, because a reference taken before a reload would
    // belong to the old scene.
    static Ref<objects::Character> Named(const std::string& name) { return Object::Find(name).GetComponent<objects::Character>(); }
    static std::string Joined(const std::vector<std::string>& lines) {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
};

TEST_F(CharacterChecksTest, ARestingRoomPassesAndEveryCharacterAndHeldItemHasItsPlace) {
    LoadRestingRoom();
    auto& level = *Room();
    EXPECT_TRUE(soak::IsQuiet(level));
    // Comparing with an empty list, instead of asking whether it is empty, makes a failure print
    // the faults that were found.
    EXPECT_EQ(soak::CheckQuietCharacters(level), std::vector<std::string>{});
    EXPECT_EQ(soak::CheckQuietRoom(level), std::vector<std::string>{});
    EXPECT_EQ(soak::CharacterPlaceOf(*Named("a"), level).Text(), "seat Seat");
    EXPECT_EQ(soak::CharacterPlaceOf(*Named("b"), level).Text(), "cell Chair");
    EXPECT_EQ(soak::PlaceOf(*ItemNamed("toy"), level).Text(), "hand b");
}

// Each broken rule planted in a resting room is named by the check.
TEST_F(CharacterChecksTest, EveryPlantedFaultIsFound) {
    // The last field is a fragment that the expected message must contain, not the whole message.
    struct Row {
        const char* name;
        std::function<void()> plant;
        const char* found;
    };
    // The plants capture nothing and find their objects by name when they run, so they act on the
    // room loaded for their own row. Most of them change one side of a link, or one record, and
    // leave the other side as it was.
    const std::vector<Row> rows = {
        {"two characters drawn at one order",
         [] { Named("b")->SkeletonAnimation()->SetSortingOrder(Named("a")->GetLayer()); }, "as 7000 a is"},
        {"the cell forgets its occupant, which still says it is there",
         [] { CellNamed("Chair")->SetCharacterOnStart({}); }, "b: on the floor but under Chair"},
        {"a cell names an occupant that names no cell", [] { Named("b")->SetCell({}); }, "in Chair but names no cell"},
        {"a held item is held by a second character too",
         [] { Named("a")->Arms()->SetItemOnStart(ItemNamed("toy"), objects::TypeArm::Right, Named("a")->IdForSave); },
         "7000 a held and by 7001 b held"},
        {"a held item's record puts it on the floor", [] { ItemNamed("toy")->GetItemSave()->SaveLocalPosition({1, 1, 0}); },
         "with 7001 b but its record does not say so"},
        {"a seated character's record puts it into the cell", [] { Named("a")->SaveCell(CellNamed("Chair")->IdForSave); },
         "on Seat but its record does not say so"},
        {"the board names a rider that is not on it",
         [] {
             auto board = Object::Find("Board").GetComponent<objects::Skateboard>();
             // The board is given its rider first, and the rider is then put back under its home
             // parent. That order leaves the board naming a character that is not among its
             // children.
             board->SetCharacter(Named("a"));
             Named("a")->transform().SetParent(Named("a")->HomeParent(), true);
         },
         "a: rides Board but is not under it"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh room for each row keeps an earlier fault from supplying the message a later row
        // looks for.
        LoadRestingRoom();
        row.plant();
        // No step is run between planting and checking, so the room has no frame in which to put
        // itself right.
        std::string faults = Joined(soak::CheckQuietCharacters(*Room()));
        EXPECT_NE(faults.find(row.found), std::string::npos) << faults;
    }

    // A carried character keeps the room from rest.
    LoadRestingRoom();
    // The press has no matching release, so the character stays in hand while the room is asked.
    Named("a")->Drag()->OnDown().Invoke(finger_);
    EXPECT_FALSE(soak::IsQuiet(*Room()));
}

// A place on the board is not expected to survive a return to the room, so the rider's entry
// becomes the floor with an empty name. The seated character keeps its seat, which shows that
// other kinds pass through unchanged.
TEST(CharacterPlacesKeptTest, ABoardsRiderComesBackOnTheFloor) {
    soak::CharacterPlaceMap left{{"1 a", {soak::CharacterPlaceKind::Skateboard, "Board"}}, {"2 b", {soak::CharacterPlaceKind::Seat, "Seat"}}};
    soak::CharacterPlaceMap kept{{"1 a", {soak::CharacterPlaceKind::Floor, ""}}, {"2 b", {soak::CharacterPlaceKind::Seat, "Seat"}}};
    EXPECT_EQ(soak::CharacterPlacesKept(left), kept);
}

// The first count is the baseline; a later one may exceed it by the slack, not more.
TEST(GrowthWatchTest, ACountPastTheSlackOfTheFirstVisitIsNamed) {
    soak::GrowthWatch watch;
    soak::LiveCounts first{200, 600, 2, 3, 1};
    EXPECT_TRUE(watch.Check(first).empty());
    // Exactly at the limit: 24 more objects, 60 more of the second count, and 24 more of each of
    // the last three. The slack itself is still allowed.
    soak::LiveCounts within{224, 660, 26, 27, 25};
    EXPECT_TRUE(watch.Check(within).empty());
    // Objects and tasks are each 25 above the baseline, one past the slack. They are measured
    // against the first visit and not the last one, since 225 against 224 would pass. The counts
    // that fell back are not named.
    soak::LiveCounts past{225, 600, 2, 28, 1};
    EXPECT_EQ(watch.Check(past), (std::vector<std::string>{"live objects: 225 now, 200 at the first re-entry",
                                                           "live tasks: 28 now, 3 at the first re-entry"}));
    // The highest value seen is kept even when it is one that was reported as too large.
    EXPECT_EQ(watch.Highest().objects, 225u);
}

// Objects that joined the tray since the baseline bring their slots; anything beyond stays named.
TEST(GrowthWatchTest, MoreTrayEntriesThanAtTheFirstVisitAreAllowedForAndNoMore) {
    soak::GrowthWatch watch;
    // The second argument is the number of tray entries, so this baseline belongs to a tray of
    // two.
    EXPECT_TRUE(watch.Check({200, 600, 0, 0, 0}, 2).empty());
    const size_t more = 5;
    // The ordinary slack of 24 and 60 is used up in full, and the five new entries add their share
    // on top, so one object more would be too many.
    soak::LiveCounts full{224 + more * soak::GrowthWatch::kObjectsPerTrayEntry, 660 + more * soak::GrowthWatch::kComponentsPerTrayEntry, 0, 0, 0};
    EXPECT_TRUE(watch.Check(full, 2 + more).empty());
    // The same counts with the tray back to its first size are a leak.
    EXPECT_EQ(watch.Check(full, 2).size(), 2u);
    // Fewer entries than at the baseline allow nothing extra, and take nothing from the slack.
    EXPECT_TRUE(watch.Check({224, 660, 0, 0, 0}, 0).empty());
}

}  // namespace
