/*
 * Builds the one state and stores it under its type index, the key GetState searches by. No state
 * is active until Enter is called.
 */
#include "frame/bootstrap/GameStateMachine.h"

#include "frame/bootstrap/BootstrapState.h"

namespace frame {

GameStateMachine::GameStateMachine(AllServices& services, std::shared_ptr<IBehaviourProvider> behaviourProvider,
                                   const AlertsLocalization& alerts) {
    // The machine's map is still empty while the state is built, so the state's constructor may
    // keep the reference but must not look up states through it.
    auto bootstrap = std::make_unique<BootstrapState>(*this, services, std::move(behaviourProvider), alerts);
    _states.emplace(std::type_index(typeid(BootstrapState)), std::move(bootstrap));
}

}  // namespace frame
