/*
 * Starts the game: a static initialiser adds a start-up hook, the hook instantiates the bootstrap
 * template, and OnCreate builds the Game and enters its state. The component also offers routines
 * and pause and resume events, which services reach through BootstrapperEntry instead of a direct
 * pointer. The engine's single pause callback is split into those two events.
 */
#include "frame/bootstrap/GameBootstrapper.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Templates.h"
#include "frame/bootstrap/BootstrapState.h"

namespace frame {

ENGINE_REGISTER(GameBootstrapper, "WendaKolp.Structure.GameBootstrapper") {
    t.Field("_alertsLocalization", &GameBootstrapper::_alertsLocalization);
}

namespace {

// The bootstrap object in the registry. The registry outlives scene objects, so it holds a
// handle: once the object is gone, routines are refused and the events never fire.
class BootstrapperEntry : public IBehaviourProvider {
public:
    explicit BootstrapperEntry(engine::Ref<GameBootstrapper> bootstrapper) : bootstrapper_(bootstrapper) {}

    engine::RoutineHandle StartRoutine(engine::Routine routine) override {
        if (auto* b = bootstrapper_.Get()) return b->StartRoutine(std::move(routine));
        engine::Log::Warning("StartRoutine: the bootstrap object is gone");
        return {};
    }
    void StopRoutine(engine::RoutineHandle routine) override { engine::Routines::Stop(routine); }
    engine::Event<>& onApplicationPause() override {
        if (auto* b = bootstrapper_.Get()) return b->onApplicationPause();
        return orphanPause_;
    }
    engine::Event<>& onApplicationResume() override {
        if (auto* b = bootstrapper_.Get()) return b->onApplicationResume();
        return orphanResume_;
    }

private:
    engine::Ref<GameBootstrapper> bootstrapper_;
    // Returned by reference once the bootstrap object is gone, so callers can still add and remove
    // listeners without a null check.
    engine::Event<> orphanPause_;
    engine::Event<> orphanResume_;
};

// The lambda runs once during static initialisation. The constant exists only to trigger it, hence
// maybe_unused.
[[maybe_unused]] const bool kStartupHookAdded = [] {
    engine::Engine::AddStartupHook(&GameBootstrapper::Initialize);
    return true;
}();

}  // namespace

void GameBootstrapper::Initialize() { engine::Templates::Instantiate(kTemplatePath); }

void GameBootstrapper::OnCreate() {
    // The alert terms are read here, so they must be set before OnCreate runs. The registry's
    // entry gets a handle and no ownership of this component.
    _game = std::make_unique<Game>(std::make_shared<BootstrapperEntry>(engine::RefTo(this)), _alertsLocalization);
    // Building the Game has already registered the services; this call only makes BootstrapState
    // the active state, as its Enter is empty.
    _game->stateMachine.Enter<BootstrapState>();
    object().KeepAcrossLoads();
}

void GameBootstrapper::OnApplicationPause(bool paused) {
    if (paused) _onApplicationPause.Invoke();
    else _onApplicationResume.Invoke();
}

engine::RoutineHandle GameBootstrapper::StartRoutine(engine::Routine routine) {
    return engine::Routines::Start(this, std::move(routine));
}

void GameBootstrapper::StopRoutine(engine::RoutineHandle routine) { engine::Routines::Stop(routine); }

}  // namespace frame
