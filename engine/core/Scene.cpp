/*
 * Keeps the list of scenes and carries out loading, unloading and switching between them.
 * LoadScene and the async calls only queue a request; ProcessPending runs the queue, and
 * LoadSceneNow does a load at once. A populator must be set first, since it builds the objects
 * while the creation scene decides which scene they join. All state sits in one SceneState, and
 * Scene values are just handles looked up in it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/WorldData.h"

namespace engine {

namespace {

// An entry stays in the list after unloading with loaded set to false, so an old Scene still
// answers IsValid() and Name().
struct SceneInfo {
    int handle;
    std::string name;
    int buildIndex;
    bool loaded;
};

// One queued request. A valid unload scene makes it an unload; otherwise op names the scene to
// load.
struct Pending {
    std::shared_ptr<SceneLoad> op;
    Scene unload;
};

struct SceneState {
    std::vector<SceneInfo> scenes;
    // Starts at 1 because 0 stands for no scene.
    int nextHandle = 1;
    int active = 0;
    std::vector<std::string> buildList;
    SceneManager::Populator populate;
    SceneManager::ExistsTest exists;
    std::vector<Pending> pending;
    Event<Scene, LoadMode> loaded;
    Event<Scene> unloaded;
    Event<Scene, Scene> activeChanged;
};

SceneState& S() {
    static SceneState state;
    return state;
}

// The pointer goes into the scenes vector, so don't hold it across anything that may add a scene.
SceneInfo* Info(int handle) {
    for (auto& s : S().scenes)
        if (s.handle == handle) return &s;
    return nullptr;
}

const std::string kNoName;
// The holding place of objects made while no scene is loaded.
constexpr int kNoScene = 0;

void Unload(int handle) {
    auto* info = Info(handle);
    if (!info || !info->loaded) return;
    World::DestroySceneNow(handle);
    // Looked up again because destroying objects may run code that adds scenes and moves the
    // entries.
    info = Info(handle);
    info->loaded = false;
    // Raised after the flag is cleared, so listeners see the scene as not loaded but can still
    // read its name.
    S().unloaded.Invoke(Scene(handle));
}

}  // namespace

bool Scene::IsValid() const { return Info(handle_) != nullptr; }
bool Scene::IsLoaded() const {
    auto* i = Info(handle_);
    return i && i->loaded;
}
const std::string& Scene::Name() const {
    auto* i = Info(handle_);
    return i ? i->name : kNoName;
}
int Scene::BuildIndex() const {
    auto* i = Info(handle_);
    // -1 also comes back for a valid scene that isn't in the build list.
    return i ? i->buildIndex : -1;
}

std::vector<Object> Scene::RootObjects() const {
    std::vector<Object> out;
    auto& w = detail::W();
    for (uint32_t i = 0; i < w.objects.size(); ++i) {
        auto& s = w.objects[i];
        // A root is an object whose parent lookup finds nothing. Empty slots and objects already
        // marked for destruction are left out.
        if (s.data && !s.data->destroying && s.data->scene == handle_ && !detail::Data(s.data->parent))
            out.emplace_back(ObjectId{i, s.generation});
    }
    // Creation order, as the scene file lists them; slots are reused in any order.
    std::sort(out.begin(), out.end(), [](const Object& a, const Object& b) { return a.InstanceId() < b.InstanceId(); });
    return out;
}

void SceneManager::SetPopulator(Populator populate, ExistsTest exists) {
    S().populate = std::move(populate);
    S().exists = std::move(exists);
}

void SceneManager::SetBuildList(std::vector<std::string> names) { S().buildList = std::move(names); }

std::string SceneManager::SceneNameAt(int buildIndex) {
    auto& b = S().buildList;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(b.size())) return {};
    return b[static_cast<size_t>(buildIndex)];
}

int SceneManager::BuildIndexOf(std::string_view name) {
    auto& b = S().buildList;
    auto it = std::find(b.begin(), b.end(), name);
    return it == b.end() ? -1 : static_cast<int>(it - b.begin());
}

// With no exists test set, every name counts as missing and LoadSceneNow refuses it.
bool SceneManager::Exists(std::string_view name) { return S().exists && S().exists(std::string(name)); }

Scene SceneManager::ActiveScene() { return Scene(S().active); }

void SceneManager::SetActiveScene(Scene scene) {
    if (!scene.IsLoaded() || scene.Handle() == S().active) return;
    Scene old(S().active);
    S().active = scene.Handle();
    // The creation scene follows the active one, and both are set before the event so listeners
    // act on the new state.
    detail::SetCreationScene(scene.Handle());
    S().activeChanged.Invoke(old, scene);
}

int SceneManager::LoadedSceneCount() {
    int n = 0;
    for (auto& s : S().scenes) n += s.loaded;
    return n;
}

Scene SceneManager::GetLoadedScene(int index) {
    // The index counts loaded scenes only, as the decrement is skipped for others. With loaded,
    // unloaded, loaded, index 1 gives the third entry. A negative or too large index gives an
    // invalid Scene.
    for (auto& s : S().scenes)
        if (s.loaded && index-- == 0) return Scene(s.handle);
    return {};
}

Scene SceneManager::FindLoaded(std::string_view name) {
    for (auto& s : S().scenes)
        if (s.loaded && s.name == name) return Scene(s.handle);
    return {};
}

bool SceneManager::LoadSceneNow(std::string_view nameView, LoadMode mode) {
    auto& st = S();
    std::string name(nameView);
    if (!st.populate || !Exists(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded: it is not in the assets");
        return false;
    }
    // Used up even if the load fails, so a later scene never shares a handle with a failed one
    // until Reset().
    int handle = st.nextHandle++;
    int previousCreation = detail::CreationScene();
    // The populator checks the whole scene before it builds anything, and the open batch holds
    // the new components' hooks back: a bad scene leaves the running one as it was, and the
    // scene going away still runs its hooks before any of the new scene's.
    detail::SetCreationScene(handle);
    World::BeginBatch();
    bool ok = false;
    try {
        ok = st.populate(name);
    } catch (const std::exception& e) {
        Log::Exception("Scene '" + name + "': " + e.what());
    }
    // A std::exception leaves ok false, so it takes the same path as a populator that returns
    // false. The partly built objects are destroyed before the batch ends, and the old creation
    // scene is put back.
    if (!ok) {
        World::DestroySceneNow(handle);
        World::EndBatch();
        detail::SetCreationScene(previousCreation);
        Log::Error("Scene '" + name + "' couldn't be loaded");
        return false;
    }
    if (mode == LoadMode::Single) {
        // Handles are collected first because Unload raises an event, and a listener could change
        // the list during the loop.
        std::vector<int> old;
        for (auto& s : st.scenes)
            if (s.loaded) old.push_back(s.handle);
        for (int h : old) Unload(h);
    }
    // Objects made while no scene was loaded (before the first, or after the last was unloaded)
    // belong to the first scene loaded after them.
    if (LoadedSceneCount() == 0) World::MoveRootsToScene(kNoScene, handle);
    // Added only after the count above, which would otherwise include this scene and never be
    // zero.
    st.scenes.push_back({handle, name, BuildIndexOf(name), true});
    // Set again because unload listeners may have changed it; objects made by hooks released in
    // EndBatch should join the new scene.
    detail::SetCreationScene(handle);
    World::EndBatch();
    // A single load always takes over as active. An additive one does so only if no loaded scene
    // is active: adding B while A is active leaves A active and new objects going to A.
    if (mode == LoadMode::Single || st.active == 0 || !Info(st.active) || !Info(st.active)->loaded) {
        Scene old(st.active);
        st.active = handle;
        st.activeChanged.Invoke(old, Scene(handle));
    } else {
        detail::SetCreationScene(previousCreation);
    }
    st.loaded.Invoke(Scene(handle), mode);
    return true;
}

void SceneManager::LoadScene(std::string_view name, LoadMode mode) { LoadSceneAsync(name, mode); }

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(std::string_view name, LoadMode mode) {
    auto op = std::make_shared<SceneLoad>();
    op->name = std::string(name);
    op->mode = mode;
    S().pending.push_back({op, {}});
    return op;
}

std::shared_ptr<SceneLoad> SceneManager::UnloadSceneAsync(Scene scene) {
    auto op = std::make_shared<SceneLoad>();
    op->name = scene.Name();
    op->scene = scene;
    S().pending.push_back({op, scene});
    return op;
}

void SceneManager::ProcessPending() {
    auto& st = S();
    if (st.pending.empty()) return;
    // The queue is moved out first, so a request made by a callback waits for the next call
    // instead of growing the list being walked.
    auto list = std::move(st.pending);
    st.pending.clear();
    for (auto& p : list) {
        if (p.unload.IsValid()) {
            Unload(p.unload.Handle());
            // If the active scene went away, the first loaded scene in list order takes its place.
            if (st.active == p.unload.Handle()) {
                // With no scene left, new objects wait for the next scene loaded.
                st.active = kNoScene;
                detail::SetCreationScene(kNoScene);
                for (auto& s : st.scenes)
                    if (s.loaded) {
                        st.active = s.handle;
                        detail::SetCreationScene(s.handle);
                        break;
                    }
            }
        } else {
            bool ok = LoadSceneNow(p.op->name, p.op->mode);
            p.op->failed = !ok;
            if (ok) p.op->scene = ActiveScene().Name() == p.op->name ? ActiveScene() : FindLoaded(p.op->name);
        }
        // The result fields are filled in before completed is raised, so its listeners can read
        // them.
        p.op->progress = 1.0f;
        p.op->isDone = true;
        p.op->completed.Invoke();
    }
}

Event<Scene, LoadMode>& SceneManager::SceneLoaded() { return S().loaded; }
Event<Scene>& SceneManager::SceneUnloaded() { return S().unloaded; }
Event<Scene, Scene>& SceneManager::ActiveSceneChanged() { return S().activeChanged; }

// Clears scenes, requests and listeners but keeps the populator, exists test and build list. It
// destroys no objects, and handles restart at 1, so a Scene kept from before may match a new one.
void SceneManager::Reset() {
    auto& st = S();
    st.scenes.clear();
    st.nextHandle = 1;
    st.active = 0;
    st.pending.clear();
    st.loaded.Clear();
    st.unloaded.Clear();
    st.activeChanged.Clear();
}

}  // namespace engine
