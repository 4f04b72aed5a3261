#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

enum class LoadMode { Single, Additive };

// A loaded (or once loaded) scene, by handle.
class Scene {
public:
    Scene() = default;
    explicit Scene(int handle) : handle_(handle) {}
    int Handle() const { return handle_; }
    bool IsValid() const;
    bool IsLoaded() const;
    const std::string& Name() const;
    int BuildIndex() const;  // -1 when not in the build list
    std::vector<Object> RootObjects() const;
    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

private:
    int handle_ = 0;
};

// Progress of a scene load started with LoadSceneAsync.
struct SceneLoad {
    std::string name;
    LoadMode mode = LoadMode::Single;
    bool isDone = false;
    bool failed = false;
    float progress = 0.0f;
    Scene scene;
    Event<> completed;
};

class SceneManager {
public:
    // Builds the objects of a scene by name inside an open World batch; false when there is no
    // such scene or its data is bad, in which case it must have created nothing.
    using Populator = std::function<bool(const std::string& name)>;
    using ExistsTest = std::function<bool(const std::string& name)>;
    static void SetPopulator(Populator populate, ExistsTest exists);
    static void SetBuildList(std::vector<std::string> names);
    static std::string SceneNameAt(int buildIndex);  // empty when out of range
    static int BuildIndexOf(std::string_view name);
    static bool Exists(std::string_view name);

    static Scene ActiveScene();
    static void SetActiveScene(Scene scene);
    static int LoadedSceneCount();
    static Scene GetLoadedScene(int index);
    static Scene FindLoaded(std::string_view name);

    // Carried out at the end of the current frame.
    static void LoadScene(std::string_view name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<SceneLoad> LoadSceneAsync(std::string_view name, LoadMode mode = LoadMode::Single);
    static std::shared_ptr<SceneLoad> UnloadSceneAsync(Scene scene);
    // Loads at once; for start-up and tests. False (logged) when the scene cannot be loaded.
    static bool LoadSceneNow(std::string_view name, LoadMode mode = LoadMode::Single);

    static Event<Scene, LoadMode>& SceneLoaded();
    static Event<Scene>& SceneUnloaded();
    static Event<Scene, Scene>& ActiveSceneChanged();

    // Frame loop: performs the queued loads.
    static void ProcessPending();
    static void Reset();
};

}  // namespace engine
