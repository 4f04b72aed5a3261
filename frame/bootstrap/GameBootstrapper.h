#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/scene/Reflect.h"
#include "frame/bootstrap/AlertsLocalization.h"
#include "frame/bootstrap/Game.h"
#include "frame/services/IBehaviourProvider.h"

namespace frame {

// The kept bootstrap object: built from the template "GameBootstrapper" before the first
// scene loads, it builds the game (and so every service) and lives for the whole process.
class GameBootstrapper : public engine::Component, public IBehaviourProvider {
    ENGINE_REFLECT(GameBootstrapper);

public:
    static constexpr const char* kTemplatePath = "GameBootstrapper";

    // The engine's start-up hook.
    static void Initialize();

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

    engine::RoutineHandle StartRoutine(engine::Routine routine) override;
    void StopRoutine(engine::RoutineHandle routine) override;
    engine::Event<>& onApplicationPause() override { return _onApplicationPause; }
    engine::Event<>& onApplicationResume() override { return _onApplicationResume; }

    const AlertsLocalization& Alerts() const { return _alertsLocalization; }
    Game* GetGame() const { return _game.get(); }

private:
    AlertsLocalization _alertsLocalization;
    std::unique_ptr<Game> _game;
    engine::Event<> _onApplicationPause;
    engine::Event<> _onApplicationResume;
};

}  // namespace frame
