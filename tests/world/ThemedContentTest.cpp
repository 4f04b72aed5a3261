/*
 * Loads small rooms from JSON built in memory and checks what the themed mode changes in them: the
 * item list, the saved layouts and the props beside the cells. A test sets the mode first and then
 * calls Enter, because content is chosen while the scene comes up; a switch made with a room open
 * is followed by another Enter before layouts are compared. Put moves items, and Layout turns the
 * level's item list into one string, so a whole room is compared at once. The services live in a
 * global container, which FreshServices refills for a new start.
 */
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/Catalogue.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Templates.h"
#include "frame/popups/ThematicPopUp.h"
#include "frame/scenes/SceneLifeTimeController.h"
#include "frame/services/AllServices.h"
#include "frame/services/SaveService.h"
#include "frame/services/ThematicMode.h"
#include "frame/services/ThemeService.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "tests/world/PropFixture.h"
#include "world/ShelfContentItems.h"
#include "world/ThemedDecorationPersistent.h"

using namespace engine;

namespace {

// The loaded pumpkin has to be an item with a collider, as one test carries it into a cell just
// like the ball.
constexpr const char* kPumpkin = R"({"root": {"name": "Pumpkin", "components": [
    {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
    {"type": "Sandbox.Gameplay.Items.Item", "fields": {"_size": [1, 1]}}]}})";
// Bells is inactive and holds the garland's sound source, so a routing pass that visits active
// objects alone would miss it.
constexpr const char* kGarland = R"({"root": {"name": "Garland", "components": [
    {"type": "Engine.SpriteRenderer"}],
    "children": [{"name": "Bells", "active": false, "components": [{"type": "Engine.AudioSource"}]}]}})";

// Rooms whose decorations and items follow the themed mode, with the launch's save store, theme
// service and scene lifetime controller in place.
class ThemedContentTest : public PropRoomTest {
protected:
    void SetUp() override {
        PropRoomTest::SetUp();
        FreshServices();
    }
    // Puts a new save service, and a theme service built on that same instance, into the global
    // container. The layouts test calls it again for each row, since a row expects the ball at its
    // starting place 6,2 and not where the row before left it.
    void FreshServices() {
        saves_ = std::make_shared<frame::SaveService>();
        auto& services = frame::AllServices::Container();
        services.RegisterSingle<frame::ISaveService>(saves_);
        services.RegisterSingle<frame::IThemeService>(std::make_shared<frame::ThemeService>(saves_));
        // One controller for the whole test: a readiness wait of an earlier room still runs on it.
        if (!lifeTime_) lifeTime_ = std::make_shared<frame::SceneLifeTimeController>();
        services.RegisterSingle<frame::ISceneLifeTimeController>(lifeTime_);
        // With no choice stored the mode is the default one, which the first Enter of two tests
        // relies on.
        frame::ThematicMode::DeleteChoice();
    }

    static void AddTemplates() {
        Templates::Add("Test/Pumpkin", kPumpkin);
        Templates::Add("Test/Garland", kGarland);
        // The lantern is on the shelf list in both modes but carries ThemedMark; the default-mode
        // checks expect it to be absent from the level's items.
        Templates::Add("Test/Lantern", R"({"root": {"name": "Lantern", "components": [
            {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
            {"type": "Sandbox.Gameplay.Items.Item", "fields": {"_size": [1, 1]}},
            {"type": "Sandbox.Gameplay.Themes.ThemedMark"}]}})");
        Templates::Add("Test/Wreath", R"({"root": {"name": "Wreath", "components": [{"type": "Engine.SpriteRenderer"}]}})");
    }

    // A room with two cells and a ball, a themed shelf item, a themed item placeholder under the
    // room, and themed props beside the cells.
    void Enter(const std::string& pumpkinKey = "Test/Pumpkin", nlohmann::json extra = nlohmann::json::array()) {
        AddTemplates();
        auto scene = RoomScene(32);
        auto& room = scene["objects"][1];
        // These ids must match the objects built below: 103 is the ball made with number 3, and
        // 101 and 102 are the cells made with 1 and 2.
        room["components"][0]["fields"]["_items"] = {103};
        room["components"][0]["fields"]["_cells"] = {101, 102};
        room["children"][0]["children"] = {ItemObject(3, "ball", {6, 2})};
        room["children"].push_back({{"name", "PumpkinSpot"}, {"position", {9, 2, 0}},
                                    {"components", {{{"type", "Sandbox.Gameplay.Themes.ThemedItem"},
                                                     {"fields", {{"_assetReference", pumpkinKey}}}}}}});
        nlohmann::json props = {{"name", "Prop"}, {"children", {CellObject(1, "left", {0, 0}), CellObject(2, "right", {3, 0})}}};
        for (auto& e : extra) props["children"].push_back(e);
        scene["objects"].push_back(props);
        ASSERT_TRUE(H().LoadSceneFromString(scene.dump(), "ThemedRoom"));
        // The shelf list goes to the level of the scene just loaded, so it has to be set after the
        // load; it is in place before the first step.
        auto shelf = std::make_shared<world::ShelfContentItems>();
        shelf->_items = {TemplateRef("Test/Lantern")};
        world::Level::Instance()->_itemsConfig = shelf;
        // The task is kept and not waited for here: its work goes on during later steps, and a
        // test can poll it.
        ready_ = lifeTime_->InitializeActiveScene();
        H().Step();
        prop_ = Object::Find("Prop").AddComponent<TestProp>();
        prop_->SetCells({CellNamed("left"), CellNamed("right")});
        H().Step();
        ASSERT_TRUE(world::Level::Instance() && world::Level::Instance()->IsBuilt());
    }

    // Carries the item onto the cell's position, lets go there and runs 30 steps so the placement
    // can finish before the layout is read. Items are found by object name, so a loaded one needs
    // its suffix, as in Pumpkin(Clone).
    void Put(const std::string& item, const char* cell) {
        auto it = ItemNamed(item);
        ASSERT_TRUE(it) << item;
        Carry(it, CellNamed(cell)->GetPosition());
        Release(it, {0, 0});
        H().Step(30);
    }

    // Each listed item and where it is: a cell, or its spot.
    static std::string Layout() {
        std::string layout;
        for (auto& item : world::Level::Instance()->Items()) {
            // An empty slot is printed and not skipped, so an expected layout without [none] also
            // proves that a failed load left no hole in the list.
            if (!item) {
                layout += "[none]";
                continue;
            }
            // Later cases override earlier ones: an inactive item counts as on the shelf, being
            // held by a cell replaces that, and coordinates are used just for an active item in no
            // cell.
            std::string where = item->object().ActiveSelf() ? "" : "shelf";
            for (const char* cell : {"left", "right"})
                if (CellNamed(cell)->GetItem() == item) where = cell;
            if (where.empty()) {
                // The casts cut the fraction off: x 6.0 and y 2.0 give "6,2", and x 6.9 would give
                // 6 as well.
                Vector3 p = item->transform().Position();
                where = std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
            }
            layout += "[" + item->object().Name() + " " + where + "]";
        }
        return layout;
    }

    std::shared_ptr<frame::SaveService> saves_;
    std::shared_ptr<frame::SceneLifeTimeController> lifeTime_;
    Task<> ready_;
};

// Every path that switches the mode: the parents' toggle (the page's store and its event), the
// offer popup's answers and a scene with a ThemeDisabler. The layout left in one mode comes back
// in that mode only; the other mode never sees its records.
TEST_F(ThemedContentTest, ThemedAndDefaultLayoutsStayApartThroughEverySwitch) {
    // The stored value is written before the event fires, so a listener that reads the store finds
    // the new mode.
    auto toggle = [](bool on) {
        frame::AppPlayerPrefs::SetInt(frame::AppSection::Core, frame::AppStorageKey::ThematicMode, on ? 1 : 0);
        frame::ThemeService::ThematicToggleSwitched().Invoke();
    };
    auto popup = [](bool on) { frame::ThematicPopUp::SaveChoice(on); };
    // The argument is there to fit Row's signature and is ignored: loading a scene with a
    // ThemeDisabler can only turn the mode off, so this serves as an off switch alone.
    auto disabler = [this](bool) {
        ASSERT_TRUE(H().LoadSceneFromString(R"({"objects": [{"name": "Menu", "components": [
            {"type": "Sandbox.Gameplay.Themes.ThemeDisabler"}]}]})", "Menu"));
        H().Step();
    };
    struct Row {
        const char* name;
        // Kept apart so that a mode entered one way can be left another way, as in the third row.
        std::function<void(bool)> on, off;
    };
    for (const Row& row : {Row{"toggle", toggle, toggle}, Row{"popup", popup, popup}, Row{"popup then disabler", popup, disabler}}) {
        SCOPED_TRACE(row.name);
        // A row ends in the themed mode, so its choice is dropped before the theme service of the
        // next row is constructed.
        frame::ThematicMode::DeleteChoice();
        FreshServices();

        Enter();
        EXPECT_EQ(Layout(), "[ball 6,2]");
        Put("ball", "left");
        const std::string defaultLayout = Layout();
        EXPECT_EQ(defaultLayout, "[ball left]");

        row.on(true);
        ASSERT_TRUE(frame::ThematicMode::IsThematicModeEnabled());
        Enter();
        EXPECT_EQ(Layout(), "[ball 6,2][Lantern(Clone) shelf][Pumpkin(Clone) 9,2]");
        // The ball takes the other cell than in the default mode and the pumpkin takes the ball's
        // old one, so a record read in the wrong mode would change the strings compared below.
        Put("ball", "right");
        Put("Pumpkin(Clone)", "left");
        const std::string themedLayout = Layout();
        EXPECT_EQ(themedLayout, "[ball right][Lantern(Clone) shelf][Pumpkin(Clone) left]");

        row.off(false);
        ASSERT_FALSE(frame::ThematicMode::IsThematicModeEnabled());
        Enter();
        EXPECT_EQ(Layout(), defaultLayout);

        row.on(true);
        Enter();
        EXPECT_EQ(Layout(), themedLayout);
    }
}

// In the default mode a placeholder leaves nothing; a themed load that fails is logged, leaves
// no slot in the item list and does not keep the scene from becoming ready.
TEST_F(ThemedContentTest, AFailingCatalogueLoadIsSkippedAndTheSceneBecomesReady) {
    Enter();
    EXPECT_FALSE(Object::Find("PumpkinSpot"));
    EXPECT_EQ(world::Level::Instance()->Items().size(), 1u);

    frame::ThematicMode::EnableThematicMode();
    Catalogue::InjectFailure("Test/Broken");
    // Capture starts before Enter because the failed loads are logged while the room comes up.
    LogCapture log;
    // The same failing key serves the item placeholder and a decoration, so both kinds of load
    // fail in one scene.
    Enter("Test/Broken", {{{"name", "Lights"}, {"components", {{{"type", "Sandbox.Gameplay.Themes.ThemedDecoration"},
                                                                 {"fields", {{"_assetReference", "Test/Broken"}}}}}}}});
    EXPECT_EQ(Layout(), "[ball 6,2][Lantern(Clone) shelf]");
    EXPECT_TRUE(log.ContainsPart("'Test/Broken' did not load"));
    // Readiness may take more steps than Enter ran. The loop allows ten and stops early once the
    // task is done, so a wait that never ends fails the next check instead of hanging the test.
    for (int i = 0; i < 10 && !ready_.IsDone(); ++i) H().Step();
    EXPECT_TRUE(ready_.IsSucceeded());
    // Both failed loads must still be unregistered; the item's log line is matched with its full
    // path, down to the placeholder under Room.
    EXPECT_TRUE(log.Contains("unregister initializable ThemedItem-" + Object::Find("Room").transform().HierarchyPath() + "/PumpkinSpot"));
    EXPECT_TRUE(log.ContainsPart("unregister initializable ThemedDecoration-"));
    EXPECT_FALSE(log.ContainsPart("not ready after"));
}

// Each prop follows the mode its object was created in (objects kept or removed, places, sounds,
// pictures); loaded decorations sit under their component with every sound, inactive ones too,
// routed to its group, and go through the scene's dispose pass.
TEST_F(ThemedContentTest, PropsFollowTheModeTheyWereCreatedIn) {
    // Mover refers to its own child Alt by id 60. Its own x 1 and scale 1 differ from Alt's x 4
    // and scale 2, so the two modes can be told apart from Mover's transform.
    auto props = nlohmann::json::array({
        {{"name", "OnlyThemed"}, {"components", {{{"type", "Sandbox.Gameplay.Themes.ObjectSwitcherByTheme"}}}}},
        {{"name", "OnlyDefault"}, {"components", {{{"type", "Sandbox.Gameplay.Themes.ObjectSwitcherByTheme"}, {"fields", {{"_isThemedObject", false}}}}}}},
        {{"name", "Mover"}, {"position", {1, 1, 0}}, {"children", {{{"name", "Alt"}, {"id", 60}, {"position", {4, 5, 0}}, {"scale", {2, 2, 1}}}}},
         {"components", {{{"type", "Sandbox.Gameplay.Themes.PositionChangerByTheme"}, {"fields", {{"_alternativeTransform", 60}}}}}}},
        {{"name", "Lights"}, {"components", {{{"type", "Sandbox.Gameplay.Themes.ThemedDecoration"},
                                               {"fields", {{"_assetReference", "Test/Garland"}, {"_audioMixer", "audio/mixers/main#Sound"}}}}}}},
        {{"name", "Radio"}, {"components", {{{"type", "Engine.AudioSource"}, {"fields", {{"clip", "audio/sounds/interface/gate-number"}}}},
                                              {{"type", "Sandbox.Gameplay.Themes.ThemedSoundSwitcher"},
                                               {"fields", {{"_themedSound", "audio/sounds/interface/gate-right"}, {"_playOnAwake", true}}}}}}},
        {{"name", "Poster"}, {"components", {{{"type", "Engine.SpriteRenderer"}, {"fields", {{"sprite", "sprites/test/poster#100x100"}}}},
                                               {{"type", "Sandbox.Gameplay.Themes.ThemedSprite"},
                                                {"fields", {{"_themedSprite", "sprites/test/poster_themed#100x100"}}}}}}},
        {{"name", "Door"}, {"components", {{{"type", "Sandbox.Gameplay.Themes.ThemedDecorationPersistent"}, {"id", 61},
                                             {"fields", {{"_defaultAssetReference", "Test/Wreath"}, {"_themedAssetReference", "Test/Garland"}}}}}}},
    });
    // Holds the mode and what must be left after entering in it: which of the two switched objects
    // still exist, and the name of the door's decoration.
    struct Row {
        bool themed;
        bool onlyThemed, onlyDefault;
        const char* door;
    };
    for (const Row& row : {Row{false, false, true, "Wreath(Clone)"}, Row{true, true, false, "Garland(Clone)"}}) {
        SCOPED_TRACE(row.themed);
        // Saved before Enter, since the props settle on a mode as they are created.
        frame::ThematicMode::SaveChoice(row.themed);
        Enter("Test/Pumpkin", props);
        EXPECT_EQ(static_cast<bool>(Object::Find("OnlyThemed")), row.onlyThemed);
        EXPECT_EQ(static_cast<bool>(Object::Find("OnlyDefault")), row.onlyDefault);
        EXPECT_FLOAT_EQ(Object::Find("Mover").transform().LocalPosition().x, row.themed ? 4 : 1);
        EXPECT_FLOAT_EQ(Object::Find("Mover").transform().LocalScale().x, row.themed ? 2 : 1);
        auto radio = Object::Find("Radio").GetComponent<AudioSource>();
        EXPECT_EQ(radio->Clip()->Name(), row.themed ? "gate-right" : "gate-number");
        // Playing is expected in the themed mode alone: the switcher's _playOnAwake must not start
        // the default clip.
        EXPECT_EQ(radio->IsPlaying(), row.themed);
        auto poster = Object::Find("Poster").GetComponent<SpriteRenderer>();
        ASSERT_TRUE(poster->GetSprite());
        EXPECT_EQ(poster->GetSprite()->Name().find("themed") != std::string::npos, row.themed) << poster->GetSprite()->Name();
        // Unlike Lights, which is gone in the default mode, the door has a decoration in both
        // modes and only the template differs.
        auto door = Object::Find("Door").GetComponent<world::ThemedDecorationPersistent>();
        EXPECT_TRUE(door->IsLoaded());
        EXPECT_EQ(door->Decoration().Name(), row.door);
        EXPECT_EQ(door->Decoration().transform().Parent(), door->transform());
        EXPECT_EQ(static_cast<bool>(Object::Find("Lights")), row.themed);
        if (row.themed) {
            // The search starts at Lights because in the themed mode the door holds a
            // Garland(Clone) too, and that one was given no mixer. The group name expected below
            // is the part after # in the Lights mixer reference.
            Object bells = Object::Find("Lights").transform().Find("Garland(Clone)").Find("Bells").object();
            ASSERT_TRUE(bells);
            EXPECT_EQ(bells.GetComponent<AudioSource>()->OutputGroup().Name(), "Sound");
        }
        // Disposal runs as a task, so it gets two steps to finish before its result is checked.
        Task<> disposed = lifeTime_->DisposeActiveScene();
        H().Step(2);
        EXPECT_TRUE(disposed.IsSucceeded());
    }
}

}  // namespace
