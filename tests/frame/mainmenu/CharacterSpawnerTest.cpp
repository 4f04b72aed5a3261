/*
 * Runs the menu's character show in loaded scenes and checks which template and action a character
 * gets, where it appears, how a replay and the final hiding work, and what happens with empty
 * lists, a failed template or a scene change. The first test opens the menu through OpenMenu; the
 * others load a small scene built by Scene. Templates are registered before the scene that names
 * them is loaded. Progress is read from the log, where a show leaves a "[Spawn] " line, so the
 * counts are running totals.
 */
#include <string>

#include "MenuFixture.h"
#include "engine/anim/Skeleton.h"
#include "engine/scene/Templates.h"
#include "frame/mainmenu/CharacterSpawner.h"
#include "frame/mainmenu/FallingLeaves.h"
#include "frame/mainmenu/MenuCharacter.h"

using namespace engine;
using frame::CharacterSpawner;
using frame::MenuCharacter;

namespace {

class CharacterSpawnerTest : public MenuTest {
protected:
    // A character whose action lasts 4.8 s: longer than any pause between two shows.
    static void AddSlowCharacter() {
        // A time scale of 0.5 doubles the playing time, so 4.8 s on screen are 2.4 s of animation.
        // The length matters: the replay test needs the next show to arrive while this action is
        // still running.
        Templates::Add("Test/Slow", R"({"root": {"name": "Slow", "components": [{"type": "Engine.Skeleton",
            "fields": {"skeletonData": "skeletons/menu_character.json", "timeScale": 0.5}}]}})");
    }
    // One window of the kitchen and one character slot, with the spawner's lists as given.
    static std::string Scene(const std::string& rooms, const std::string& characters) {
        // Both arguments are pasted in as JSON arrays of component ids: 3 is the window and 5 the
        // character. The window's "_room" is also 3, but that is a room key, matched against
        // "RoomKey" in the slot's position list.
        return R"({"objects": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [{"type": "Engine.Camera"}]},
            {"id": 1, "name": "Window Kitchen", "position": [-3, -1, 0], "components": [
                {"type": "Engine.SpriteMask", "id": 2, "fields": {"backSortingOrder": 7}},
                {"type": "WendaKolp.Structure.MainMenu.Window", "id": 3, "fields": {"_charMask": 2, "_room": 3}}]},
            {"id": 4, "name": "Slot", "active": false, "components": [
                {"type": "WendaKolp.Structure.MainMenu.MenuCharacter", "id": 5, "fields": {
                    "_normalCharacter": "Test/Slow", "_thematicCharacter": "Test/Slow"}},
                {"type": "WendaKolp.Structure.MainMenu.InRoomPositions", "fields": {"_positions": [
                    {"RoomKey": 4, "Position": [9, 9]}, {"RoomKey": 3, "Position": [0.5, -1], "Scale": [2, 2, 1]}]}}]},
            {"name": "Spawner", "components": [{"type": "WendaKolp.Structure.MainMenu.CharacterSpawner", "fields": {
                "_waitInterval": 0, "_rooms": )" + rooms + R"(, "_characters": )" + characters + R"(}}]}
        ]})";
    }
    // Counts lines, not occurrences: a line holding the fragment twice adds one.
    int Count(const std::string& fragment) {
        int n = 0;
        for (const auto& line : H().Logs().Lines())
            if (line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
    // The argument is the total in the log, not a number of further shows: after a call with 1, a
    // call with 2 waits for one more. Stepping stops in the frame that reaches the total, so the
    // state can be examined right at the show. After maxFrames steps without reaching it the
    // result is false.
    bool StepUntilSpawns(int spawns, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && Count("[Spawn] ") < spawns; ++i) H().Step();
        return Count("[Spawn] ") >= spawns;
    }
};

// The themed mode at the moment the menu opens picks every character's template and action.
TEST_F(CharacterSpawnerTest, AuthoredCharactersLoadTheVariantOfTheThemedMode) {
    struct Case {
        bool themed;
        const char* action;
        const char* skin;
    };
    bool first = true;
    for (Case c : {Case{false, "action", ""}, Case{true, "action-halloween", "halloween"}}) {
        SCOPED_TRACE(c.action);
        // The exchange yields true on the first pass alone, which uses the fixture the framework
        // has already set up. A later pass replaces it by hand, so logs and objects of the
        // previous case don't count, and the framework's own TearDown matches the last SetUp.
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        OpenMenu(c.themed);
        auto characters = Object::FindAll<MenuCharacter>(true);
        ASSERT_EQ(characters.size(), 4u);
        for (const auto& character : characters) {
            ASSERT_TRUE(character->IsLoaded()) << character->object().Name();
            EXPECT_EQ(character->GetActionName(), c.action);
            const std::string& loaded = character->Animation->object().Name();
            // For an object named "Cat", the expected name is "Cat(Clone)" in the normal mode and
            // "Cat_Halloween(Clone)" in the themed one.
            EXPECT_EQ(loaded, character->object().Name() + (c.themed ? "_Halloween(Clone)" : "(Clone)"));
        }
        ASSERT_TRUE(StepUntilSpawns(1));
        int playing = 0;
        for (const auto& character : characters) {
            // Characters not on show are inactive, so after the first spawn a single one of the
            // four may get past this line.
            if (!character->object().ActiveSelf()) continue;
            ++playing;
            EXPECT_EQ(character->Animation->Current(0).AnimationName(), c.action);
            const auto& skins = character->Animation->SkinParts();
            EXPECT_EQ(skins.empty() ? std::string() : skins.front(), c.skin);
        }
        EXPECT_EQ(playing, 1);
        EXPECT_EQ(H().WarningCount(), 0);
    }
}

// A character shown again while its action still plays moves on and restarts, keeping one
// record; it hides once the last action has ended.
TEST_F(CharacterSpawnerTest, ReplayWhilePlayingKeepsOneRecordAndHidesAtTheEnd) {
    AddSlowCharacter();
    ASSERT_TRUE(H().LoadSceneFromString(Scene("[3]", "[5]")));
    auto spawner = H().Find("Spawner").GetComponent<CharacterSpawner>();
    // The slot starts inactive in the scene; passing true lets the search find it all the same.
    auto slot = Object::FindAll<MenuCharacter>(true).front();

    ASSERT_TRUE(StepUntilSpawns(1));
    EXPECT_TRUE(H().Logs().Contains("[Spawn] Slot to Window Kitchen"));
    EXPECT_TRUE(slot->object().ActiveSelf());
    EXPECT_EQ(slot->CharacterRenderer->SortingOrder(), 7) << "the window mask's back order";
    // The window stands at (-3, -1) and the slot's entry for room key 3 adds (0.5, -1), giving
    // (-2.5, -2). The entry with (9, 9) belongs to room key 4 and must not be used.
    EXPECT_EQ(slot->transform().Position(), (Vector3{-2.5f, -2, 0}));
    EXPECT_EQ(slot->transform().LocalScale(), (Vector3{2, 2, 1}));
    EXPECT_EQ(slot->Animation->Current(0).AnimationName(), "action");
    EXPECT_EQ(spawner->PlayingCount(), 1u);

    // The list holds a single character, so the second show has to take the same slot again, while
    // its first action is still playing.
    ASSERT_TRUE(StepUntilSpawns(2));
    EXPECT_EQ(spawner->PlayingCount(), 1u) << "the replaced action's record is gone";
    EXPECT_TRUE(slot->object().ActiveSelf());

    // No window to show in any more: the running action plays out and the character hides.
    spawner->_rooms.clear();
    // Five seconds outlast the 4.8 s action that the second show restarted, so it ends within this
    // span.
    H().StepSeconds(5.0f);
    EXPECT_FALSE(slot->object().ActiveSelf());
    EXPECT_EQ(spawner->PlayingCount(), 0u);
    EXPECT_EQ(Count("no open window"), 1);
}

// Empty lists leave the decoration idle with one warning, however long the menu runs.
TEST_F(CharacterSpawnerTest, EmptyListsLeaveTheDecorationIdle) {
    struct Case {
        const char* rooms;
        const char* characters;
        const char* warning;
    };
    bool first = true;
    for (Case c : {Case{"[3]", "[]", "no menu character to show"}, Case{"[]", "[5]", "no open window"}}) {
        SCOPED_TRACE(c.warning);
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        AddSlowCharacter();
        ASSERT_TRUE(H().LoadSceneFromString(Scene(c.rooms, c.characters)));
        // Long enough for several attempts at a show, so a single warning means that it isn't
        // repeated with each attempt.
        H().StepSeconds(15.0f);
        EXPECT_EQ(Count("[Spawn] "), 0);
        EXPECT_EQ(Count(c.warning), 1);
        EXPECT_EQ(H().WarningCount(), 1);
    }
}

// A character whose template fails to load is never shown; the others still are.
TEST_F(CharacterSpawnerTest, CharacterThatFailedToLoadIsNeverPicked) {
    AddSlowCharacter();
    std::string scene = Scene("[3]", "[5, 9]");
    // The search finds the opening brace of the spawner's object, and the new object goes in front
    // of it. The inserted text ends with a comma to keep the array valid, and its component id 9
    // is the second entry of the character list.
    scene.insert(scene.rfind("{\"name\": \"Spawner\""), R"({"id": 8, "name": "Broken", "active": false, "components": [
        {"type": "WendaKolp.Structure.MainMenu.MenuCharacter", "id": 9, "fields": {"_normalCharacter": "Test/Missing"}}]},
        )");
    ASSERT_TRUE(H().LoadSceneFromString(scene));
    H().StepSeconds(20.0f);
    // Several shows have to happen before the absence of the broken character means anything;
    // after just one, its turn might simply not have come.
    EXPECT_GE(Count("[Spawn] Slot to Window Kitchen"), 5);
    EXPECT_EQ(Count("[Spawn] Broken"), 0);
    EXPECT_EQ(Count("'Test/Missing' failed to load"), 1);
}

// Leaving the menu while the characters load ends the loading without a show cycle.
TEST_F(CharacterSpawnerTest, LeavingDuringTheLoadStopsIt) {
    AddSlowCharacter();
    ASSERT_TRUE(H().LoadSceneFromString(Scene("[3]", "[5]")));
    H().Step();
    // Guards the premise of the test: if loading had finished within one frame, the scene change
    // below would no longer interrupt it.
    ASSERT_FALSE(Object::FindAll<MenuCharacter>(true).front()->IsLoaded()) << "still loading";
    ASSERT_TRUE(H().LoadSceneFromString(R"({"objects": []})", "Elsewhere"));
    // Gives a loader that kept running time to show a character or log a warning, both of which
    // are ruled out below.
    H().StepSeconds(5.0f);
    EXPECT_EQ(Count("[Spawn] "), 0);
    EXPECT_EQ(H().WarningCount(), 0);
}

}  // namespace
