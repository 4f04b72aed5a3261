/*
 * Owns the state machine by value, so the services are registered by the time a Game has been
 * constructed.
 */
#pragma once
#include <memory>

#include "frame/bootstrap/AlertsLocalization.h"
#include "frame/bootstrap/GameStateMachine.h"
#include "frame/services/IBehaviourProvider.h"

namespace frame {

class Game {
public:
    Game(std::shared_ptr<IBehaviourProvider> behaviourProvider, const AlertsLocalization& alerts);

    GameStateMachine stateMachine;
};

}  // namespace frame
