/*
 * Plays the store's review flow: Request hands out a numbered ReviewInfo or the set failure code,
 * and Launch accepts each number once. The outstanding numbers live in a mutex-guarded list, so a
 * Launch succeeds only after a matching Request with no Reset in between.
 */
#include "engine/device/StoreReview.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::uint64_t nextId = 1;
    int failure = 0;
    std::vector<std::uint64_t> handedOut;
};

State& S() {
    static State state;
    return state;
}

const bool kResetRegistered = (Engine::AddResetHook([] { StoreReview::Reset(); }), true);

}  // namespace

ReviewRequest StoreReview::Request() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    DeviceCalls::Record("StoreReview.Request");
    // A set failure hands out nothing and uses up no id; it stays until SetFailure(0) or Reset.
    if (s.failure != 0) return {std::nullopt, s.failure};
    ReviewInfo info{s.nextId++};
    s.handedOut.push_back(info.id);
    return {info, 0};
}

bool StoreReview::Launch(const ReviewInfo& info) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    DeviceCalls::Record("StoreReview.Launch", {std::to_string(info.id)});
    auto it = std::find(s.handedOut.begin(), s.handedOut.end(), info.id);
    if (it == s.handedOut.end()) {
        Log::Warning("Review flow launched that the store did not hand out");
        return false;
    }
    s.handedOut.erase(it);
    Log::Message("Store review card shown");
    return true;
}

void StoreReview::SetFailure(int errorCode) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.failure = errorCode;
}

void StoreReview::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.failure = 0;
    // nextId is left to run on, so an info from before the Reset cannot match a later one: after
    // id 1, the next request gets 2.
    s.handedOut.clear();
}

}  // namespace engine
