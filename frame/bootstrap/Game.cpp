/*
 * Passes AllServices::Container() and both arguments on to the state machine, whose constructor
 * does the actual setup.
 */
#include "frame/bootstrap/Game.h"

namespace frame {

Game::Game(std::shared_ptr<IBehaviourProvider> behaviourProvider, const AlertsLocalization& alerts)
    : stateMachine(AllServices::Container(), std::move(behaviourProvider), alerts) {}

}  // namespace frame
