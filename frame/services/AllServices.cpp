/*
 * Creates the service registry on first use and empties it, slots included, on an engine reset.
 */
#include "frame/services/AllServices.h"

#include "engine/core/Engine.h"

namespace frame {

AllServices& AllServices::Container() {
    static AllServices* container = [] {
        auto* c = new AllServices();
        engine::Engine::AddResetHook([c] { c->Clear(); });
        return c;
    }();
    return *container;
}

void AllServices::Clear() {
    // Taken into a local first, so a service whose teardown registers another does not grow the
    // vector being looped over.
    auto clearers = std::move(clearers_);
    clearers_.clear();
    registrations_.clear();
    for (auto clear : clearers) clear();
}

}  // namespace frame
