#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace services {

// The one analytics-event controller of the process, on a kept object. It starts the
// analytics service's readiness check and maps the active scene to the ids events carry.
class TrackingController : public engine::Component {
    ENGINE_REFLECT(TrackingController);

public:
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

private:
    static void HandleReadiness(const std::string& status);
};

}  // namespace services
