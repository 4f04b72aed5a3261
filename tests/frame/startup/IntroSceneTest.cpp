#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../scenes/SceneFixture.h"
#include "engine/audio/Sounds.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/device/Analytics.h"
#include "engine/io/AppInfo.h"
#include "engine/task/Task.h"
#include "engine/ui/UiImage.h"
#include "frame/audio/AudioManager.h"
#include "frame/scenes/IScenesManager.h"
#include "frame/services/AllServices.h"
#include "frame/storage/AppPlayerPrefs.h"
#include "frame/startup/InitialSettings.h"
#include "services/analytics/TrackingController.h"
#include "services/notifications/NotificationController.h"

using namespace engine;
using namespace frame;

namespace {

class IntroSceneTest : public SceneTest {
protected:
    // A start-up scene like the authored one, with the two switches given.
    static void AddIntro(const std::string& name, bool restore, bool forceUpdate) {
        SceneData::AddScene(name, std::string(R"({"objects": [{"name": "IntroScene", "components": [{
            "type": "WendaKolp.Structure.IntroScene", "fields": {
            "skeletonDataAsset": "skeletons/intro.json", "_restoreSoundVolume": )") +
                                      (restore ? "true" : "false") + R"(, "_forceUpdateEnabled": )" +
                                      (forceUpdate ? "true" : "false") + "}}]}]}");
    }

    // Frames until the active scene is name; the seconds that took, or -1.
    static float SecondsUntil(const std::string& name, int maxFrames = 900) {
        float start = Time::SinceStart();
        for (int i = 0; i < maxFrames; ++i) {
            Engine::Frame();
            if (SceneManager::ActiveScene().Name() == name) return Time::SinceStart() - start;
        }
        return -1;
    }
};

// The authored start-up scene prepares the process, makes the kept controllers once by name and
// leaves for the main menu only after the 4 s intro and the canvas's fade to opaque.
TEST_F(IntroSceneTest, AuthoredStartUpMakesTheControllersAndOpensTheMenuAfterTheIntro) {
    ASSERT_EQ(SceneManager::SceneNameAt(0), "Intro") << "the game starts from it";
    Engine::RunStartupHooks();
    ASSERT_TRUE(SceneManager::LoadSceneNow("Intro"));
    // The service's readiness report reaches the game only in a frame.
    EXPECT_FALSE(Analytics::CollectionEnabled()) << "nothing is collected before the service is ready";
    Engine::Frame();
    EXPECT_TRUE(Input::MultiTouchEnabled());
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    EXPECT_TRUE(AudioManager::audioController);
    EXPECT_FALSE(InitialSettings::Rotation().portraitUpsideDown);
    for (const char* name : {"[Scene Transition Controller]", "[Shelf Data Controller]", "[Notification Controller]",
                             "[Background Music Controller]", "[Rate Us Controller]"})
        EXPECT_TRUE(Object::Find(name)) << name;
    auto notification = Object::Find("[Notification Controller]").GetComponent<services::NotificationController>();
    ASSERT_TRUE(notification);
    EXPECT_EQ(notification->firstNotificationTimer.days, 3);
    EXPECT_EQ(notification->repeatNotificationTimer.days, 4);

    float seconds = SecondsUntil("MainMenu");
    ASSERT_GT(seconds, 0) << "the menu never opened";
    EXPECT_GT(seconds, 4.0f + 0.25f - 0.02f);
    EXPECT_LE(seconds, 4.0f + 0.5f);
    EXPECT_TRUE(Object::Find("[Scene Transition Controller]"));
    EXPECT_TRUE(Object::Find("[Shelf Data Controller]"));
    EXPECT_FALSE(Object::Find("[Background Music Controller]")) << "it goes with the start-up scene";
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!services::TrackingController::IsInitialize && std::chrono::steady_clock::now() < until) {
        Engine::Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(Analytics::CollectionEnabled()) << "the service reported itself ready";
}

// The whole default path: start-up scene, intro, main menu, then a scene change that passes
// through the authored loading scene, its cover and its two log lines in order.
TEST_F(IntroSceneTest, DefaultStartReachesTheMenuAndAChangePassesThroughTheLoadingScene) {
    Engine::RunStartupHooks();
    ASSERT_TRUE(SceneManager::LoadSceneNow(SceneManager::SceneNameAt(0)));
    ASSERT_GT(SecondsUntil("MainMenu"), 0);
    auto manager = AllServices::Container().Single<IScenesManager>();
    ASSERT_TRUE(manager);
    for (int i = 0; i < 120 && !manager->CanLoadScene(); ++i) Engine::Frame();
    log.Clear();
    InNextFrame([&] { Forget(manager->LoadSceneAsync("Sample")); });
    bool coverSeen = false;
    std::vector<std::string> scenes;
    for (int i = 0; i < 600 && (scenes.empty() || scenes.back() != "Sample" || !manager->CanLoadScene()); ++i) {
        Engine::Frame();
        std::string name = SceneManager::ActiveScene().Name();
        if (scenes.empty() || scenes.back() != name) scenes.push_back(name);
        if (name == "LoadingScene") {
            Object fader = Object::Find("Fader");
            coverSeen = coverSeen || (fader && fader.GetComponent<UiImage>()->GetAlpha() == 1.0f);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"MainMenu", "LoadingScene", "Sample"}));
    EXPECT_TRUE(coverSeen) << "the loading scene's own cover starts opaque";
    EXPECT_TRUE(manager->CanLoadScene());
    std::vector<std::string> order;
    for (const auto& line : log.Lines())
        for (const char* wanted : {"Start loading scene. SceneName: Sample", "LOADING START", "LOADING END"})
            if (line.text == wanted) order.push_back(line.text);
    EXPECT_EQ(order, (std::vector<std::string>{"Start loading scene. SceneName: Sample", "LOADING START", "LOADING END"}));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
}

// With the update check on and no version server, the check ends at once and the menu opens
// without the fade, right after the intro.
TEST_F(IntroSceneTest, UpdateCheckWithoutAServerStillOpensTheMenu) {
    Engine::RunStartupHooks();
    ASSERT_TRUE(AppInfo::Remote().versionServer.empty());
    AddIntro("IntroUpdate", false, true);
    ASSERT_TRUE(SceneManager::LoadSceneNow("IntroUpdate"));
    float seconds = SecondsUntil("MainMenu");
    ASSERT_GT(seconds, 0) << "the menu never opened";
    EXPECT_GE(seconds, 4.0f - 0.05f);
    EXPECT_LT(seconds, 4.0f + 0.2f) << "no fade before the plain load";
}

// The stored volumes become the global ones at the intro's end only when the switch is set.
TEST_F(IntroSceneTest, VolumesAreRestoredOnlyWhenAsked) {
    for (bool restore : {false, true}) {
        SCOPED_TRACE(restore);
        Boot();
        Engine::RunStartupHooks();
        AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::MusicVolume, 0.25f);
        AppPlayerPrefs::SetFloat(AppSection::Core, AppStorageKey::SfxVolume, 0.5f);
        Sounds::SetMusicVolume(1);
        Sounds::SetSoundVolume(1);
        Sounds::SetInterfaceVolume(1);
        AddIntro("IntroVolumes", restore, false);
        ASSERT_TRUE(SceneManager::LoadSceneNow("IntroVolumes"));
        Engine::RunFrames(60);
        EXPECT_FLOAT_EQ(Sounds::MusicVolume(), 1.0f) << "not before the intro ends";
        ASSERT_GT(SecondsUntil("MainMenu"), 0);
        EXPECT_FLOAT_EQ(Sounds::MusicVolume(), restore ? 0.25f : 1.0f);
        EXPECT_FLOAT_EQ(Sounds::SoundVolume(), restore ? 0.5f : 1.0f);
        EXPECT_FLOAT_EQ(Sounds::InterfaceVolume(), restore ? 0.5f : 1.0f);
    }
}

// Four integers set the timer; three parts leave it quietly; a bad part is logged.
TEST_F(IntroSceneTest, NotificationIntervalsAreFourIntegers) {
    services::NotificationController::TimerStruct timer{3, 0, 0, 0};
    EXPECT_TRUE(InitialSettings::ApplyInterval(" 1.+2.-3. 4 ", timer, "firstNotificationInterval"));
    EXPECT_EQ(timer, (services::NotificationController::TimerStruct{1, 2, -3, 4}));
    log.Clear();
    EXPECT_FALSE(InitialSettings::ApplyInterval("1.2.3", timer, "firstNotificationInterval"));
    EXPECT_FALSE(log.ContainsPart("not correct entry"));
    EXPECT_FALSE(InitialSettings::ApplyInterval("1.x.3.4", timer, "firstNotificationInterval"));
    EXPECT_TRUE(log.ContainsPart("not correct entry firstNotificationInterval"));
    EXPECT_EQ(timer, (services::NotificationController::TimerStruct{1, 2, -3, 4}));
}

}  // namespace
