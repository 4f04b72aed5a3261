#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/task/Cancellation.h"
#include "engine/task/RoutineHandle.h"

namespace engine {

class Object;
class Component;
struct SceneLoad;

namespace detail {

// Marks the descriptions below; coroutines turn them into their own awaiters.
struct WaitRequest {};

enum class WaitKind : uint8_t { Frames, Scaled, Unscaled, EndOfFrame, FixedStep };

struct TimeWait : WaitRequest {
    WaitKind kind;
    double amount;
    CancellationToken token;
};
struct PredicateWait : WaitRequest {
    std::function<bool()> predicate;
    bool whileTrue;
    CancellationToken token;
};
struct SceneLoadWait : WaitRequest {
    std::shared_ptr<SceneLoad> load;
    CancellationToken token;
};
struct RoutineWait : WaitRequest {
    RoutineHandle routine;
    CancellationToken token;
};
struct BindWait : WaitRequest {
    ObjectId object;
    ComponentId component;
};

}  // namespace detail

// What a coroutine waits for, with co_await. A Task resumes in Phase::EarlyUpdate (before any
// update), a Routine in Phase::Update (after the components' updates); end of frame and the
// physics step are the same for both. Frames, delays and predicates resume on a later frame
// than the one the wait was made in (code run between two frames, as in tests, counts as the
// frame that just ended); end of frame and physics step mean the next ones to come. Every wait
// takes a token: when it fires, the co_await throws OperationCanceled at once.

inline detail::TimeWait NextFrame(CancellationToken token = {}) {
    return {{}, detail::WaitKind::Frames, 1, std::move(token)};
}
// Zero or fewer frames go on at once.
inline detail::TimeWait DelayFrames(int frames, CancellationToken token = {}) {
    return {{}, detail::WaitKind::Frames, static_cast<double>(frames), std::move(token)};
}
// Scaled seconds (time scale applies).
inline detail::TimeWait Delay(float seconds, CancellationToken token = {}) {
    return {{}, detail::WaitKind::Scaled, seconds, std::move(token)};
}
inline detail::TimeWait DelayMilliseconds(int milliseconds, CancellationToken token = {}) {
    return {{}, detail::WaitKind::Scaled, milliseconds / 1000.0, std::move(token)};
}
inline detail::TimeWait DelayUnscaled(float seconds, CancellationToken token = {}) {
    return {{}, detail::WaitKind::Unscaled, seconds, std::move(token)};
}
// Phase::EndOfFrame of this frame, or of the next when already there.
inline detail::TimeWait EndOfFrame(CancellationToken token = {}) {
    return {{}, detail::WaitKind::EndOfFrame, 0, std::move(token)};
}
// After the next physics step (Phase::FixedStep).
inline detail::TimeWait NextFixedStep(CancellationToken token = {}) {
    return {{}, detail::WaitKind::FixedStep, 0, std::move(token)};
}

namespace detail {
// g++ 12 destroys twice a lambda temporary that owns resources (captures a string, a
// shared_ptr, a token...) when it is made inside a co_await, so such predicates are refused here.
template <typename F>
std::function<bool()> PredicateOf(F&& predicate) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "this predicate owns resources: name it first (auto ready = [...] {...};) and pass it by name, "
                  "or capture only pointers, handles and plain values");
    return std::function<bool()>(std::forward<F>(predicate));
}
}  // namespace detail

// The predicate is tested at once, then once per frame until it holds.
template <typename F>
detail::PredicateWait WaitUntil(F&& predicate, CancellationToken token = {}) {
    return {{}, detail::PredicateOf(std::forward<F>(predicate)), false, std::move(token)};
}
template <typename F>
detail::PredicateWait WaitWhile(F&& predicate, CancellationToken token = {}) {
    return {{}, detail::PredicateOf(std::forward<F>(predicate)), true, std::move(token)};
}

// Until the load is done (tested once per frame); the co_await gives true when it succeeded.
inline detail::SceneLoadWait WaitFor(std::shared_ptr<SceneLoad> load, CancellationToken token = {}) {
    return {{}, std::move(load), std::move(token)};
}
// Until the routine has ended (finished, stopped or died with its host).
inline detail::RoutineWait WaitFor(RoutineHandle routine, CancellationToken token = {}) {
    return {{}, routine, std::move(token)};
}

// Inside a Task: ties the task to an owner. When the owner is destroyed, the task ends quietly
// (its frame is destroyed without resuming) and its awaiters see it canceled. Binding to an
// owner that is already gone ends the task at this co_await.
detail::BindWait BindTo(Object object);
detail::BindWait BindTo(const Component* component);

}  // namespace engine
