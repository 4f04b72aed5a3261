#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/TrackEntry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "frame/audio/AudioController.h"
#include "services/notifications/NotificationController.h"


namespace frame {

// The start-up scene's component: prepares the process once the bootstrap has run, plays the
// intro and then leaves for the next scene.
class InitialSettings : public engine::Component {
    ENGINE_REFLECT(InitialSettings);

public:
    enum class Orientation { Landscape = 0, Portrait = 1 };

    static constexpr const char* kShelfDataName = "[Shelf Data Controller]";
    static constexpr const char* kNotificationName = "[Notification Controller]";
    static constexpr const char* kBackgroundMusicName = "[Background Music Controller]";
    static constexpr const char* kRateUsName = "[Rate Us Controller]";
    static constexpr float kSceneFadeDuration = 1.0f;

    bool _multitouchInitialState = false;
    std::vector<engine::AssetRef<engine::AudioClip>> audioFiles;
    Orientation orientation = Orientation::Landscape;
    engine::AssetRef<engine::SkeletonData> skeletonDataAsset;
    engine::Ref<engine::Skeleton> skeleton;
    std::string animationName = "intro";
    std::shared_ptr<AudioController> audioController;
    engine::AssetRef<engine::AudioClip> _introMainAudio;
    std::string sceneToLoad = "MainMenu";
    std::string firstNotificationInterval = "3.0.0.0";
    std::string repeatNotificationInterval = "4.0.0.0";
    std::string locAppTitleKey;
    bool _restoreSoundVolume = false;
    bool _forceUpdateEnabled = false;

    void OnCreate() override;
    void Start() override;

    virtual void SetAppOrientation();
    virtual void CreateLocalNotification();
    virtual void StartGame() = 0;
    virtual engine::Routine SetAnimation();

    static void DisablingAnalytics();
    static void ExceptionInLanguages();
    void SetupSoundManager();
    static void CreateSceneTransition();
    static void CreateShelfData();
    static void CreateBackgroundMusic();
    static void CreateRateUpController();
    void PlaySkeleton();
    void OnUserDefinedEvent(engine::TrackEntry entry, const engine::AnimationEvent& e);
    void PlayIntroSkeletonSound(const std::string& name);
    void OnEndSkeleton(engine::TrackEntry entry);
    static void RestoreSoundsVolume();
    engine::Task<> LoadNewScene();
    static void EnableMultiTouches(bool enabled);
    static void SetFPS(int fps);
    static std::shared_ptr<engine::AudioClip> PlayFromList(const std::string& name,
                                                           const std::vector<engine::AssetRef<engine::AudioClip>>& clips);

    // "d.h.m.s" into the timer; false (timer untouched) unless the text is four integers. The
    // field name goes into the log line of a part that is not an integer.
    static bool ApplyInterval(const std::string& text, services::NotificationController::TimerStruct& timer,
                              const std::string& fieldName);

    // The device's automatic-rotation switches. The engine's screen holds one orientation only
    // (stored, since a desktop window does not turn) and no switch per orientation, so they are
    // kept here for whatever turns the picture.
    struct AutoRotation {
        bool landscapeLeft = true;
        bool landscapeRight = true;
        bool portrait = true;
        bool portraitUpsideDown = true;
    };
    static AutoRotation& Rotation();
};

// The start-up scene's component; adds nothing to the base.
class IntroScene : public InitialSettings {
    ENGINE_REFLECT(IntroScene);

public:
    void StartGame() override {}
};

}  // namespace frame
