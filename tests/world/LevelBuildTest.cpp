/*
 * Loads a room furnished through scene JSON and checks what its build leaves behind: save
 * identifiers, draw layers, borders and look-up lists. Loading only creates the objects; the build
 * runs in the first step after it, so the tests step before they read the lists. Identifiers are
 * the scene's base, 7000, plus the position in a list, and the look-ups rely on this.
 */
#include <string>

#include "RoomFixture.h"
#include "engine/core/Log.h"
#include "objects/Item.h"
#include "world/Cell.h"
#include "world/FloorCollider.h"
#include "world/MiniGame.h"

using namespace engine;

namespace {

// A prop of another scene object, made before the room: its start must still see the room built.
struct Prop : Component {
    // Noted during Start, because by the time the test looks the room is built in any case.
    bool sawBuilt = false;
    // Stays -1 if there is no room or no item at the time of Start.
    int firstItemId = -1;
    void Start() override {
        auto level = world::Level::Instance();
        sawBuilt = level && level->IsBuilt();
        if (level && !level->Items().empty()) firstItemId = level->Items()[0]->IdForSave;
    }
};

// The object gets `id` and its typed component `id + 100`. The room's lists name components, so
// Thing(1, ...) is entered as 101.
nlohmann::json Thing(int id, const char* name, float y, const char* type) {
    return {{"id", id}, {"name", name}, {"position", {0, y, 0}},
            {"components", {{{"type", "Engine.BoxCollider"}, {"fields", {{"isTrigger", true}}}}, {{"type", type}, {"id", id + 100}}}}};
}

class LevelBuildTest : public RoomTest {
protected:
    void LoadFurnishedRoom() {
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        // The order here decides the save identifiers: 101 becomes 7000, 102 becomes 7001 and 103
        // becomes 7002.
        room["components"][0]["fields"]["_items"] = {101, 102, 103};
        room["components"][0]["fields"]["_floorColliders"] = {111, 112};
        room["components"][0]["fields"]["_cells"] = {121, 122};
        // The first child is the item parent, so the three items hang below it, while seats and
        // cells hang directly on the room.
        auto& items = room["children"][0];
        items["children"] = {Thing(1, "a", 0, "Sandbox.Gameplay.Items.Item"), Thing(2, "b", -2, "Sandbox.Gameplay.Items.Item"),
                             Thing(3, "c", 6.5f, "Sandbox.Gameplay.Items.Item")};
        room["children"].push_back(Thing(11, "seat", -3, "Sandbox.Gameplay.FloorCollider"));
        room["children"].push_back(Thing(12, "band", -4, "Sandbox.Gameplay.FloorCollider"));
        room["children"].push_back(Thing(21, "cell1", 1, "Sandbox.Gameplay.Cell"));
        room["children"].push_back(Thing(22, "cell2", 1, "Sandbox.Gameplay.Cell"));
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "Furnished"));
    }
};

TEST_F(LevelBuildTest, TheBuildRunsBeforeEveryPropAndGivesPositionalSaveIdentifiers) {
    Object early = Object::Create("early prop");
    // Loading the room would otherwise remove the prop before its Start could be observed.
    early.KeepAcrossLoads();
    auto prop = early.AddComponent<Prop>();
    LoadFurnishedRoom();
    int initialized = 0;
    // Subscribing after the load is early enough, since the build waits for the next step.
    Room()->OnInitialized().Add([&] { ++initialized; });
    H().Step(3);
    EXPECT_TRUE(prop->sawBuilt);
    EXPECT_EQ(prop->firstItemId, 7000);
    // Three steps have run, but the room reports its build once.
    EXPECT_EQ(initialized, 1);
    EXPECT_EQ(Room()->GetSceneId(), 7000);

    const auto& items = Room()->Items();
    ASSERT_EQ(items.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[static_cast<size_t>(i)]->IdForSave, 7000 + i);
        EXPECT_EQ(Room()->GetItem(7000 + i), items[static_cast<size_t>(i)]);
        EXPECT_TRUE(items[static_cast<size_t>(i)]->IsSaveInitialized());
    }
    // Draw order from height: y 0 sorts at 701 with the item's default offset, y 6.5 at 51.
    EXPECT_EQ(items[0]->Layer(), 701);
    EXPECT_EQ(items[2]->Layer(), 51);
    // Each list counts from 7000 on its own, so 7001 is the second seat here and the second cell
    // below, as well as an item.
    EXPECT_EQ(Room()->GetSeat(7001)->object().Name(), "band");
    EXPECT_EQ(Room()->GetCell(7001)->IdForSave, 7001);
    EXPECT_EQ(Room()->Floor(), nullptr);
    EXPECT_EQ(Room()->ItemParent().Name(), "Items");
    for (const char* border : {"LeftBorder", "RightBorder", "UpBorder", "DownBorder"})
        EXPECT_TRUE(Room()->transform().Find(border)) << border;
    EXPECT_EQ(Room()->transform().Find("DownBorder").LocalPosition().y, -6.5f);
    EXPECT_EQ(Room()->transform().Find("RightBorder").LocalPosition().x, 17.0f);
    EXPECT_EQ(Room()->transform().Find("LeftBorder").LocalPosition().y, 19.6f);
    // It was kept across loads, so no scene change would remove it for the tests that follow.
    Object::Destroy(early);
}

TEST_F(LevelBuildTest, LookUpsOutsideTheListsAreLoggedAndGiveNone) {
    LoadFurnishedRoom();
    H().Step();
    LogCapture log;
    // Valid item identifiers are 7000 to 7002; 6999 and 7003 lie just outside on either side.
    EXPECT_FALSE(Room()->GetItem(6999));
    EXPECT_FALSE(Room()->GetItem(7003));
    EXPECT_FALSE(Room()->GetCell(-1));
    EXPECT_FALSE(Room()->GetSeat(8000));
    // The room has no characters, so even the base identifier finds none.
    EXPECT_FALSE(Room()->GetCharacter(7000));
    EXPECT_TRUE(log.ContainsPart("SetHat get 7000"));
    // One error for each of the five failed look-ups above. The query for an active item comes
    // after this count and is not part of it.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Error), 5);
    EXPECT_FALSE(Room()->GetActiveItem(0));
}

TEST_F(LevelBuildTest, CountsKeepOneEntryPerObject) {
    LoadFurnishedRoom();
    H().Step();
    auto a = Room()->Items()[0];
    Room()->AddActiveItem(a);
    Room()->AddActiveItem(a);
    EXPECT_EQ(Room()->GetActiveItemsCount(), 1);
    // One removal has to undo both additions; a second entry would leave the count at 1.
    Room()->RemoveActiveItem(a);
    EXPECT_EQ(Room()->GetActiveItemsCount(), 0);

    auto one = Room()->Items()[1]->object().AddComponent<world::MiniGame>();
    auto two = Room()->Items()[2]->object().AddComponent<world::MiniGame>();
    Room()->AddMiniGame(one);
    Room()->AddMiniGame(one);
    Room()->AddMiniGame(two);
    one->MiniGameComplited(true);
    // `one` is finished, but `two` is still open, so the room's games are not complete.
    EXPECT_FALSE(Room()->CheckGamesIsComplited());
    two->MiniGameComplited(true);
    // `one` was added twice but has to finish only once.
    EXPECT_TRUE(Room()->CheckGamesIsComplited());
}

}  // namespace
