/*
 * Lets a scene change wait for scene objects at both ends of a scene's life. Objects add a name
 * while their set-up runs and remove it afterwards; InitializeActiveScene checks once a frame
 * until no name is left or the time runs out. DisposeActiveScene takes the whole list of
 * disposables, starts their teardown and waits for them together, refusing changes to the list
 * meanwhile. The scene-loaded event supplies the frame from which the first wait is counted.
 */
#include "frame/scenes/SceneLifeTimeController.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/task/Compose.h"
#include "engine/task/Wait.h"
#include "frame/scenes/Room.h"

namespace frame {

namespace {

// "Name (Type)", as scene objects print themselves.
std::string TextOf(const engine::Ref<IDisposableObjectOnScene>& disposable) {
    // The interface has no name of its own, so the cast reaches the component behind it; a
    // destroyed object or a non-component prints as "null".
    auto* component = dynamic_cast<engine::Component*>(disposable.Get());
    if (!component) return "null";
    return component->object().Name() + " (" + component->TypeName() + ")";
}

std::string Joined(const std::set<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

SceneLifeTimeController::SceneLifeTimeController() : _roomsNames(kRoomNames.begin(), kRoomNames.end()) {
    // The callback holds only a weak pointer: a shared one would keep the flag alive, and the
    // check would still pass after this controller is gone.
    std::weak_ptr<bool> alive = _alive;
    engine::SceneManager::SceneLoaded().Add([this, alive](engine::Scene scene, engine::LoadMode) {
        if (alive.lock()) OnSceneLoaded(scene);
    });
}

void SceneLifeTimeController::OnSceneLoaded(engine::Scene scene) {
    _loadedScene = scene;
    _sceneLoadedFrame = engine::Time::FrameCount();
}

bool SceneLifeTimeController::ActiveSceneIsRoom() const {
    const std::string& name = _loadedScene.Name();
    // The match is exact, against the newest loaded scene whatever its load mode; "Kitchen" is a
    // room, "MainMenu" is not.
    return std::find(_roomsNames.begin(), _roomsNames.end(), name) != _roomsNames.end();
}

engine::Task<> SceneLifeTimeController::InitializeActiveScene() {
    engine::Log::Message("Initializing active scene");
    const float started = engine::Time::UnscaledSinceStart();
    // Gives objects in the new scene time to register before an empty set counts as ready. A scene
    // loaded in frame 100 is first checked in frame 102.
    while (engine::Time::FrameCount() < _sceneLoadedFrame + s_framesToSkipBeforeInitialization)
        co_await engine::NextFrame();
    while (!_initializables.empty()) {
        // Unscaled, so a stopped clock cannot keep the child in front of the fade.
        if (engine::Time::UnscaledSinceStart() - started >= kInitializationTimeOut) {
            engine::Log::Error("Active scene not ready after 10 s, showing it anyway; initializables still pending: " +
                               Joined(_initializables));
            // Their owners are most likely gone; later scenes must not wait for them too.
            _initializables.clear();
            break;
        }
        co_await engine::NextFrame();
    }
}

engine::Task<> SceneLifeTimeController::DisposeActiveScene() {
    if (_disposeInProgress) {
        engine::Log::Error("Dispose already in progress");
        co_return;
    }
    engine::Log::Message("Disposing active scene");
    _disposeInProgress = true;
    // Taken out first: the list is empty afterwards whatever a disposal does.
    std::vector<engine::Ref<IDisposableObjectOnScene>> disposables = std::move(_disposables);
    // A moved-from vector may hold anything, so it is emptied explicitly.
    _disposables.clear();

    std::vector<engine::Task<>> running;
    for (auto& disposable : disposables) {
        auto* target = disposable.Get();
        if (!target) continue;  // destroyed since it registered
        // Caught per object, so one that throws while starting its disposal does not keep the rest
        // from starting.
        try {
            running.push_back(target->DisposeAsync());
        } catch (const std::exception& e) {
            engine::Log::Exception("Dispose of " + TextOf(disposable) + " failed: " + e.what());
        }
    }
    try {
        engine::Task<> all = engine::WhenAll(std::move(running));
        co_await all;
    } catch (const std::exception& e) {
        engine::Log::Exception(std::string("Dispose failed: ") + e.what());
    }
    // A failure caught above still gets here; a flag left set would refuse every later disposal
    // and registration.
    _disposeInProgress = false;
}

void SceneLifeTimeController::RegisterInitializable(const std::string& initializable) {
    // The set keeps one entry for a repeated name, so a single unregister releases it for both
    // owners.
    if (!_initializables.insert(initializable).second)
        engine::Log::Error("Initializable already registered! '" + initializable + "'");
    engine::Log::Message("register initializable " + initializable);
}

void SceneLifeTimeController::UnRegisterInitializable(const std::string& initializable) {
    // An unknown name is ignored silently, as happens when an owner finishes after the timeout has
    // cleared the set.
    if (_initializables.erase(initializable) > 0) engine::Log::Message("unregister initializable " + initializable);
}

void SceneLifeTimeController::RegisterDisposable(engine::Ref<IDisposableObjectOnScene> disposable) {
    if (!disposable) {
        engine::Log::Error("Cannot register a disposable that is not a live component");
        return;
    }
    // The running disposal works on its own copy of the list, so an object added now would be left
    // out of it.
    if (_disposeInProgress) {
        engine::Log::Error("Cannot register - dispose process already in progress!");
        return;
    }
    if (std::find(_disposables.begin(), _disposables.end(), disposable) != _disposables.end()) {
        engine::Log::Error("Disposable already registered! '" + TextOf(disposable) + "'");
    } else {
        _disposables.push_back(disposable);
    }
    engine::Log::Message("register disposable " + TextOf(disposable));
}

void SceneLifeTimeController::UnRegisterDisposable(engine::Ref<IDisposableObjectOnScene> disposable) {
    if (_disposeInProgress) {
        engine::Log::Error("Cannot unregister - dispose process already in progress!");
        return;
    }
    auto it = std::find(_disposables.begin(), _disposables.end(), disposable);
    if (it == _disposables.end()) return;
    _disposables.erase(it);
    engine::Log::Message("unregister disposable " + TextOf(disposable));
}

}  // namespace frame
