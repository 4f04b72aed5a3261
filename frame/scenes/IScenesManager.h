#pragma once
#include <string>

#include "engine/task/Task.h"
#include "frame/services/IService.h"

namespace frame {

// Every move between the main menu and the rooms: fade, teardown, loading scene, target scene,
// readiness, fade back. One change at a time.
class IScenesManager : public IService {
public:
    virtual std::string MainMenuSceneName() const = 0;
    virtual std::string LoadingSceneName() const = 0;
    // True when no change is running.
    virtual bool CanLoadScene() const = 0;
    // One complete change; callers fire it without awaiting (engine::Forget).
    virtual engine::Task<> LoadSceneAsync(std::string sceneName) = 0;
};

}  // namespace frame
