/*
 * Keeps one mutex-guarded log of calls, in the order recorded, that any thread may add to and that
 * is emptied on engine reset.
 */
#include "engine/device/DeviceCalls.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

struct State {
    std::mutex mutex;
    std::vector<DeviceCall> calls;
};

State& S() {
    static State state;
    return state;
}

const bool kResetRegistered = (Engine::AddResetHook([] { DeviceCalls::Clear(); }), true);

}  // namespace

void DeviceCalls::Record(std::string_view name, std::vector<std::string> args) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.push_back({std::string(name), std::move(args)});
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on
// recording.
std::vector<DeviceCall> DeviceCalls::Log() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.calls;
}

int DeviceCalls::Count(std::string_view name) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return static_cast<int>(std::count_if(s.calls.begin(), s.calls.end(), [&](const DeviceCall& c) { return c.name == name; }));
}

void DeviceCalls::Clear() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.clear();
}

}  // namespace engine
