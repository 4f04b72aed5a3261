#pragma once
#include "engine/io/MainThreadQueue.h"
#include "engine/net/Http.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

namespace engine::test {

// Plays the frame loop: drains the main-thread queue until done() holds or time runs out.
inline bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        MainThreadQueue::Drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline void DrainFor(std::chrono::milliseconds period) {
    DrainUntil([] { return false; }, period);
}

// Starts a request with a callback that stores its result, and waits for it.
inline std::optional<HttpResult> Await(const std::function<HttpRequest(Http::Callback)>& start) {
    std::optional<HttpResult> result;
    start([&result](HttpResult r) { result = std::move(r); });
    DrainUntil([&] { return result.has_value(); });
    return result;
}

}  // namespace engine::test
