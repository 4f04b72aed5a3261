#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "frame/scenes/ISceneLifeTimeController.h"

namespace frame {

// Tracks the newest loaded scene, the initialisations still running in it and the objects to
// dispose before it is left.
class SceneLifeTimeController : public ISceneLifeTimeController {
public:
    static constexpr int s_framesToSkipBeforeInitialization = 2;
    // A scene still waiting for initialisations after this long is shown anyway.
    static constexpr float kInitializationTimeOut = 10.0f;

    // Subscribes to the engine's scene-loaded notification.
    SceneLifeTimeController();

    engine::Task<> InitializeActiveScene() override;
    engine::Task<> DisposeActiveScene() override;
    void RegisterInitializable(const std::string& initializable) override;
    void UnRegisterInitializable(const std::string& initializable) override;
    void RegisterDisposable(engine::Ref<IDisposableObjectOnScene> disposable) override;
    void UnRegisterDisposable(engine::Ref<IDisposableObjectOnScene> disposable) override;

    bool ActiveSceneIsRoom() const;

private:
    void OnSceneLoaded(engine::Scene scene);

    engine::Scene _loadedScene;
    int64_t _sceneLoadedFrame = 0;
    std::vector<std::string> _roomsNames;
    std::set<std::string> _initializables;
    std::vector<engine::Ref<IDisposableObjectOnScene>> _disposables;
    bool _disposeInProgress = false;
    // The subscription outlives this controller (the engine's event keeps it); it checks this.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace frame
