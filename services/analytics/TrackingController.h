#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"

namespace services {

// The one analytics-event controller of the process, on a kept object. It starts the
// analytics service's readiness check, sends the app-level events (use begins and ends, scenes
// open and close) and maps the active scene to the ids events carry.
class TrackingController : public engine::Component {
    ENGINE_REFLECT(TrackingController);

public:
    static constexpr const char* LAST_LAUNCH_TIME_KEY = "LastLaunchTime";
    static constexpr const char* FIRST_TIME_KEY = "firstTime";

    static inline engine::Ref<TrackingController> _instance;
    // True once the analytics service reported itself ready; false before and after a failure.
    static inline bool IsInitialize = false;

    // The kept controller; the first access with none creates "[TrackingController]".
    static engine::Ref<TrackingController> Instance();

    // "button_clicked" with "scene" = GetSceneID() and "button" = buttonEvent.
    static void SendEventButtonCliced(const std::string& buttonEvent);
    // The active scene's lower-cased name in TrackingConstants::SCENE_ID / ROOM_ID; "none"
    // when the table has no entry.
    static std::string GetSceneID();
    static std::string GetRoomID();

    void OnCreate() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    static constexpr const char* kMoreAppsButton = "btn_more_apps";
    void SubscribeMoreApps();
    static void HandleReadiness(const std::string& status);
    static void SendSessionBegin();
    static void SetFirstOpenProperty();
    void OnSceneLoaded(const std::string& name);
    void OnSceneUnloaded(const std::string& name);

    float _appStartTime = 0;
    engine::EventToken _loadedToken = 0;
    engine::EventToken _unloadedToken = 0;
};

}  // namespace services
