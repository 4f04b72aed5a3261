#pragma once
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "frame/services/IService.h"

namespace frame {

// The process-wide service registry. One slot per service interface type, chosen by the type
// argument: a look-up is one static read, no map.
class AllServices {
public:
    static AllServices& Container();

    template <typename TService>
    void RegisterSingle(std::shared_ptr<TService> implementation) {
        static_assert(std::is_base_of_v<IService, TService>, "services extend IService");
        auto& slot = Implementation<TService>::ServiceInstance;
        if (!Implementation<TService>::tracked) {
            Implementation<TService>::tracked = true;
            clearers_.push_back([] {
                Implementation<TService>::ServiceInstance.reset();
                Implementation<TService>::tracked = false;
            });
        }
        slot = std::move(implementation);
        registrations_.emplace_back(typeid(TService));
    }

    // Empty when nothing was registered for the type.
    template <typename TService>
    std::shared_ptr<TService> Single() const {
        return Implementation<TService>::ServiceInstance;
    }

    // Every registration so far, by interface type, oldest first: the start-up order is fixed.
    const std::vector<std::type_index>& RegistrationOrder() const { return registrations_; }

    // Forgets every registration; the engine's reset calls it so each test starts clean.
    void Clear();

private:
    // The slot is never destroyed at exit: services live to the end of the process, and one
    // whose teardown touches another static (an event it is subscribed to) must not run after
    // that static is gone. Engine::Reset still empties it.
    template <typename TService>
    struct Implementation {
        static inline std::shared_ptr<TService>& ServiceInstance = *new std::shared_ptr<TService>();
        static inline bool tracked = false;
    };

    std::vector<void (*)()> clearers_;
    std::vector<std::type_index> registrations_;
};

}  // namespace frame
