#pragma once
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "frame/bootstrap/AlertsLocalization.h"
#include "frame/bootstrap/IState.h"
#include "frame/services/AllServices.h"
#include "frame/services/IBehaviourProvider.h"

namespace frame {

// A state type the machine does not hold.
class StateNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// The game's states by type. It holds one, BootstrapState, built (and so every service
// registered) when the machine is built.
class GameStateMachine {
public:
    GameStateMachine(AllServices& services, std::shared_ptr<IBehaviourProvider> behaviourProvider,
                     const AlertsLocalization& alerts);

    template <class TState>
    void Enter() {
        ChangeState<TState>()->Enter();
    }
    template <class TState, class TPayload>
    void Enter(TPayload payload) {
        ChangeState<TState>()->Enter(std::move(payload));
    }

    // Exits the active state, then makes TState active.
    template <class TState>
    TState* ChangeState() {
        if (_activeState) _activeState->Exit();
        TState* state = GetState<TState>();
        _activeState = state;
        return state;
    }

    // Null when the entry is of another type; a type not held is a StateNotFoundError.
    template <class TState>
    TState* GetState() const {
        auto it = _states.find(std::type_index(typeid(TState)));
        if (it == _states.end()) throw StateNotFoundError(std::string("no state ") + typeid(TState).name());
        return dynamic_cast<TState*>(it->second.get());
    }

    IExitableState* ActiveState() const { return _activeState; }

private:
    std::unordered_map<std::type_index, std::unique_ptr<IExitableState>> _states;
    IExitableState* _activeState = nullptr;
};

}  // namespace frame
