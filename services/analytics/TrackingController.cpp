#include "services/analytics/TrackingController.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/device/Analytics.h"
#include "engine/io/MainThreadQueue.h"
#include "engine/scene/Reflection.h"
#include "services/analytics/SenderEventsTracking.h"
#include "services/analytics/TrackingConstants.h"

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
                                   ++generation;
                               }),
                               true);

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Lookup(const TrackingConstants::Table& table) {
    auto it = table.find(Lower(engine::SceneManager::ActiveScene().Name()));
    return it == table.end() ? "none" : it->second;
}

}  // namespace

engine::Ref<TrackingController> TrackingController::Instance() {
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
    if (_instance.Get() != this || readinessRequested) return;
    readinessRequested = true;
    int requestedIn = generation;
    // The report comes on a worker thread: hand it to the main thread before touching state.
    engine::Analytics::CheckReadiness([requestedIn](const std::string& status) {
        engine::MainThreadQueue::Post([requestedIn, status] {
            if (requestedIn == generation) HandleReadiness(status);
        });
    });
}

void TrackingController::HandleReadiness(const std::string& status) {
    engine::Analytics::SetCollectionEnabled(true);
    if (status == engine::Analytics::kAvailable) {
        IsInitialize = true;
        engine::Log::Message("Tracking is ready for use.");
    } else {
        IsInitialize = false;
        engine::Log::Error("Could not resolve all Tracking dependencies: " + status);
    }
}

ENGINE_REGISTER(TrackingController, "Services.TrackingController") {}

}  // namespace services
