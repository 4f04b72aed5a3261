#pragma once
#include <memory>

#include "frame/bootstrap/AlertsLocalization.h"
#include "frame/bootstrap/IState.h"
#include "frame/services/AllServices.h"
#include "frame/services/IBehaviourProvider.h"

namespace frame {

class GameStateMachine;

// The one state of the game. Building it registers every service, in a fixed order, and
// then picks the interface language.
class BootstrapState : public IState {
public:
    BootstrapState(GameStateMachine& stateMachine, AllServices& services,
                   std::shared_ptr<IBehaviourProvider> behaviourProvider, const AlertsLocalization& alerts);

    void Enter() override {}
    void Exit() override {}

private:
    void RegisterServices(const AlertsLocalization& alerts);
    void RegisterSceneServices();

    GameStateMachine& _stateMachine;
    AllServices& _services;
    std::shared_ptr<IBehaviourProvider> _behaviourProvider;
};

}  // namespace frame
