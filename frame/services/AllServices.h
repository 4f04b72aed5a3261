#pragma once
#include <memory>
#include <type_traits>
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
    }

    // Empty when nothing was registered for the type.
    template <typename TService>
    std::shared_ptr<TService> Single() const {
        return Implementation<TService>::ServiceInstance;
    }

    // Forgets every registration; the engine's reset calls it so each test starts clean.
    void Clear();

private:
    template <typename TService>
    struct Implementation {
        static inline std::shared_ptr<TService> ServiceInstance;
        static inline bool tracked = false;
    };

    std::vector<void (*)()> clearers_;
};

}  // namespace frame
