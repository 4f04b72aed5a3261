/*
 * Turns app and scene happenings into analytics events through SenderEventsTracking. The first
 * controller becomes the shared instance and survives scene loads; its Start subscribes to scene
 * and more-apps signals and asks once whether analytics is available. The answer is moved to the
 * main thread, where it sets IsInitialize and sends session_begin; events raised before that are
 * dropped. OnDestroy undoes the subscriptions, and the reset hook clears the statics for a new
 * run.
 */
#include "services/analytics/TrackingController.h"

#include <cstdint>

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/device/Analytics.h"
#include "engine/core/Time.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Reflection.h"
#include "services/analytics/SenderEventsTracking.h"
#include "services/analytics/TrackingConstants.h"
#include "services/moreapps/ShelfCanvasController.h"
#include "services/moreapps/ShelfItem.h"
#include "frame/storage/AppPlayerPrefs.h"

namespace services {

namespace {

// The check runs once a process. A report still in flight when the engine resets belongs to
// the old run and is ignored by its generation.
bool readinessRequested = false;
int generation = 0;

const bool kResetRegistered = (engine::Engine::AddResetHook([] {
                                   TrackingController::_instance.Reset();
                                   TrackingController::IsInitialize = false;
                                   readinessRequested = false;
                                   // Raised rather than set back to 0, which is what makes a
                                   // report from the old run recognisable.
                                   ++generation;
                               }),
                               true);

std::string Lower(std::string text) {
    // The cast is needed because char may be signed and tolower is undefined for negative values
    // other than EOF.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string LookupName(const TrackingConstants::Table& table, const std::string& sceneName) {
    auto it = table.find(Lower(sceneName));
    // Scenes missing from a table are sent as none: MainMenu is main_menu by scene id but none by
    // room id.
    return it == table.end() ? "none" : it->second;
}

std::string Lookup(const TrackingConstants::Table& table) {
    return LookupName(table, engine::SceneManager::ActiveScene().Name());
}

double RunningTime() { return engine::Time::UnscaledSinceStart(); }

// Seconds since the last "session_begin" of this install, 0 before the first.
double SinceLastLaunch() {
    if (!engine::Preferences::HasKey(TrackingController::LAST_LAUNCH_TIME_KEY)) return 0;
    double seconds = RunningTime() - engine::Preferences::GetFloat(TrackingController::LAST_LAUNCH_TIME_KEY);
    engine::Log::Message("Time since last launch: " + frame::FormatFloat(static_cast<float>(seconds)) + " seconds");
    return seconds;
}

// Both scene handlers skip this name, so it gives no open or close event.
constexpr const char* kLoadingScene = "LoadingScene";

}  // namespace

engine::Ref<TrackingController> TrackingController::Instance() {
    // Relies on AddComponent running OnCreate, which sets _instance before the return below.
    if (!_instance) engine::Object::Create("[TrackingController]").AddComponent<TrackingController>();
    return _instance;
}

void TrackingController::SendEventButtonCliced(const std::string& buttonEvent) {
    SenderEventsTracking::SendEventsTracking(TrackingConstants::ButtonClicked,
                                             {{"scene", GetSceneID()}, {"button", buttonEvent}});
}

std::string TrackingController::GetSceneID() { return Lookup(TrackingConstants::SCENE_ID); }
std::string TrackingController::GetRoomID() { return Lookup(TrackingConstants::ROOM_ID); }

void TrackingController::OnCreate() {
    if (_instance) return;  // a later controller dies with its scene
    _instance = engine::RefTo(this);
    object().KeepAcrossLoads();
}

void TrackingController::Start() {
    // A second controller stops here, so nothing is subscribed twice.
    if (_instance.Get() != this) return;
    _appStartTime = static_cast<float>(RunningTime());
    // The handler captures this, so the token is kept for OnDestroy to remove it before the object
    // goes.
    _loadedToken = engine::SceneManager::SceneLoaded().Add(
        [this](engine::Scene scene, engine::LoadMode) { OnSceneLoaded(scene.Name()); }, this);
    _unloadedToken =
        engine::SceneManager::SceneUnloaded().Add([this](engine::Scene scene) { OnSceneUnloaded(scene.Name()); }, this);
    SubscribeMoreApps();
    if (readinessRequested) return;
    readinessRequested = true;
    // Captured by value: a report asked for at generation 0 that arrives after a reset finds 1 and
    // is dropped.
    int requestedIn = generation;
    // The report comes on a worker thread: hand it to the main thread before touching state.
    engine::Analytics::CheckReadiness([requestedIn](const std::string& status) {
        engine::MainThreadQueue::Post([requestedIn, status] {
            if (requestedIn == generation) HandleReadiness(status);
        });
    });
}

void TrackingController::HandleReadiness(const std::string& status) {
    // Collection is enabled whatever the status; what holds events back is IsInitialize.
    engine::Analytics::SetCollectionEnabled(true);
    if (status == engine::Analytics::kAvailable) {
        // Must come before SendSessionBegin, whose event the sender would otherwise drop.
        IsInitialize = true;
        SendSessionBegin();
        engine::Log::Message("Tracking is ready for use.");
        SetFirstOpenProperty();
    } else {
        IsInitialize = false;
        engine::Log::Error("Could not resolve all Tracking dependencies: " + status);
    }
}

void TrackingController::OnDestroy() {
    if (_loadedToken) engine::SceneManager::SceneLoaded().Remove(_loadedToken);
    if (_unloadedToken) engine::SceneManager::SceneUnloaded().Remove(_unloadedToken);
    _loadedToken = _unloadedToken = 0;
    // The more-apps handlers keep no token; they were added with this as owner and are removed by
    // owner.
    ShelfCanvasController::OnShelfButtonClicked().RemoveOwner(this);
    ShelfCanvasController::OnShelfParentalGateOpened().RemoveOwner(this);
    ShelfCanvasController::OnShelfParentalGatePassed().RemoveOwner(this);
    ShelfItem::OnGetNowButtonClicked().RemoveOwner(this);
}

// The controller is the one sender of the more-apps events, so none is counted twice.
void TrackingController::SubscribeMoreApps() {
    ShelfCanvasController::OnShelfButtonClicked().Add([] {
        // One click gives two events: parental_gate with its full set of parameters, then the
        // plain button_clicked.
        SenderEventsTracking::SendEventsTracking(TrackingConstants::ParentalGate,
                                                 {{"scene", GetSceneID()}, {"room", GetRoomID()},
                                                  {"button", std::string(kMoreAppsButton)},
                                                  {"item_type", std::string("none")}, {"item", std::string("none")}});
        SendEventButtonCliced(kMoreAppsButton);
    }, this);
    ShelfCanvasController::OnShelfParentalGateOpened().Add(
        [] { SenderEventsTracking::SendEventsTracking("shelf_parental_gate_open"); }, this);
    ShelfCanvasController::OnShelfParentalGatePassed().Add(
        [] { SenderEventsTracking::SendEventsTracking("shelf_parental_gate_success"); }, this);
    ShelfItem::OnGetNowButtonClicked().Add([](const std::string& bundleId, int position) {
        // The cast gives the position one fixed-width integer type, whatever the size of int on
        // the platform.
        SenderEventsTracking::SendEventsTracking("shelf_download_button_clicked",
                                                 {{"AppID", bundleId}, {"position", static_cast<std::int64_t>(position)}});
    }, this);
}

void TrackingController::OnApplicationFocus(bool focused) {
    // Focus gained before readiness sends nothing; HandleReadiness sends the first session_begin
    // itself.
    if (focused && IsInitialize && _instance.Get() == this) SendSessionBegin();
}

void TrackingController::OnApplicationQuit() {
    if (_instance.Get() != this) return;
    // Counted from this controller's Start, not from process launch: a start at 2.5 and a quit at
    // 62.5 give 60 seconds.
    double seconds = RunningTime() - _appStartTime;
    engine::Log::Message("Application session duration: " + frame::FormatFloat(static_cast<float>(seconds)) +
                         " seconds");
    SenderEventsTracking::SendEventsTracking(TrackingConstants::SessionStop, {{"seconds", seconds}});
}

void TrackingController::SendSessionBegin() {
    // Must be read before the stored time is overwritten, or the result would be about 0.
    double seconds = SinceLastLaunch();
    engine::Preferences::SetFloat(LAST_LAUNCH_TIME_KEY, static_cast<float>(RunningTime()));
    engine::Preferences::Save();
    SenderEventsTracking::SendEventsTracking(TrackingConstants::SessionBegin, {{"seconds", seconds}});
}

void TrackingController::SetFirstOpenProperty() {
    // The key's presence is the mark, and its value 0 is not read here. Writing it on the first
    // pass makes later runs set False.
    bool first = !engine::Preferences::HasKey(FIRST_TIME_KEY);
    if (first) {
        engine::Log::Message("First time in the game.");
        engine::Preferences::SetInt(FIRST_TIME_KEY, 0);
    }
    const char* value = first ? "True" : "False";
    engine::Log::Message(std::string("Set user property: is_first_open - ") + value);
    engine::Analytics::SetUserProperty("is_first_open", value);
}

void TrackingController::OnSceneLoaded(const std::string& name) {
    if (name == kLoadingScene) return;
    // Uses the name the signal passed, as the active scene may be another one at this moment.
    SenderEventsTracking::SendEventsTracking(
        TrackingConstants::OpenScene,
        {{"scene", LookupName(TrackingConstants::SCENE_ID, name)}, {"room", LookupName(TrackingConstants::ROOM_ID, name)}});
}

void TrackingController::OnSceneUnloaded(const std::string& name) {
    if (name == kLoadingScene) return;
    // The scene parameter of this event comes from the scene active when the unload signal
    // arrives, not from name.
    if (name == "ShelfScene") SendEventButtonCliced("btn_more_apps_close");
    std::string scene = LookupName(TrackingConstants::SCENE_ID, name);
    std::string room = LookupName(TrackingConstants::ROOM_ID, name);
    double duration = SinceLastLaunch();
    SenderEventsTracking::SendEventsTracking(TrackingConstants::CloseScene,
                                             {{"scene", scene}, {"room", room}, {"duration", duration}});
}

// Registers the type by name only, with no fields or methods exposed.
ENGINE_REGISTER(TrackingController, "Services.TrackingController") {}

}  // namespace services
