#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/task/Task.h"
#include "frame/scenes/IDisposableObjectOnScene.h"
#include "frame/services/IService.h"

namespace frame {

// The readiness and teardown protocol between scene objects and the scene manager. Objects
// with asynchronous set-up register a named initialisation while it runs; objects with
// asynchronous teardown register as disposables.
class ISceneLifeTimeController : public IService {
public:
    // Completes when the active scene is ready.
    virtual engine::Task<> InitializeActiveScene() = 0;
    // Disposes every registered disposable, all together.
    virtual engine::Task<> DisposeActiveScene() = 0;
    // Initialisations are named by a fixed prefix and the object's hierarchy path.
    virtual void RegisterInitializable(const std::string& initializable) = 0;
    virtual void UnRegisterInitializable(const std::string& initializable) = 0;
    virtual void RegisterDisposable(engine::Ref<IDisposableObjectOnScene> disposable) = 0;
    virtual void UnRegisterDisposable(engine::Ref<IDisposableObjectOnScene> disposable) = 0;
};

}  // namespace frame
