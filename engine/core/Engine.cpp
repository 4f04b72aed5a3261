/*
 * Drives a frame in a fixed order: clamp the delta, apply queued input, catch up on fixed steps,
 * run updates and hooks, then handle scene loads and destroys. Hooks, the fixed-step remainder and
 * the quit flag sit in one static state that every method reaches through E(). The first frame or
 * Reset seals the start-up hook list, so Reset can tell which hooks to keep. Failures in phase and
 * start-up hooks are logged and the loop goes on.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {
namespace {

struct Hook {
    int id;
    int order;
    std::function<void()> fn;
};

constexpr size_t kPhaseCount = 6;

using HookList = std::vector<Hook>;

struct EngineState {
    // Each phase's list is replaced, never changed in place, so a frame iterates a list that
    // hooks added or removed meanwhile cannot disturb, without copying it every frame.
    std::array<std::shared_ptr<const HookList>, kPhaseCount> hooks;
    std::vector<std::function<void()>> resetHooks;
    std::vector<std::function<void()>> startupHooks;
    // Hooks registered before the engine first ran (the program's own) are kept across resets;
    // later ones (a test's) go with the next reset.
    size_t programStartupHooks = 0;
    bool sealed = false;
    bool startupDone = false;
    int nextId = 1;
    double fixedAccumulator = 0;
    bool quitRequested = false;
};

// Built on first use, so a static initialiser in another source file can register hooks whatever
// the initialisation order.
EngineState& E() {
    static EngineState s;
    return s;
}

// Holds its own reference to the list, so a hook may add or remove hooks while the loop runs; the
// change shows the next time this phase runs.
void RunHooks(Phase phase) {
    std::shared_ptr<const HookList> list = E().hooks[static_cast<size_t>(phase)];
    if (!list) return;
    for (auto& h : *list) {
        try {
            h.fn();
        } catch (const std::exception& e) {
            Log::Exception(std::string("frame hook: ") + e.what());
        }
    }
}

// Caps the work after a stall: at scale 1 with 0.02 s steps, a 2 s hitch counts as 1/3 s and costs
// 16 or 17 fixed steps instead of 100.
constexpr float kMaxDelta = 1.0f / 3.0f;

// The first call alone records the count; later calls must not move it, or hooks added by a test
// would survive Reset.
void Seal() {
    auto& e = E();
    if (e.sealed) return;
    e.sealed = true;
    e.programStartupHooks = e.startupHooks.size();
}

}  // namespace

int Engine::AddHook(Phase phase, std::function<void()> hook, int order) {
    auto& slot = E().hooks[static_cast<size_t>(phase)];
    auto list = slot ? std::make_shared<HookList>(*slot) : std::make_shared<HookList>();
    int id = E().nextId++;
    Hook h{id, order, std::move(hook)};
    // upper_bound inserts after hooks of equal order, so these run as registered: adding order 0
    // to orders 0, 0, 5 puts it third.
    auto it = std::upper_bound(list->begin(), list->end(), h, [](const Hook& a, const Hook& b) { return a.order < b.order; });
    list->insert(it, std::move(h));
    slot = std::move(list);
    return id;
}

void Engine::RemoveHook(int id) {
    for (auto& slot : E().hooks) {
        if (!slot) continue;
        auto list = std::make_shared<HookList>(*slot);
        // Ids are shared by all phases, so at most one list changes. Where nothing matched, the
        // copy is thrown away and the slot stays as it was.
        if (std::erase_if(*list, [id](const Hook& h) { return h.id == id; }) > 0) slot = std::move(list);
    }
}

void Engine::AddResetHook(std::function<void()> hook) { E().resetHooks.push_back(std::move(hook)); }

void Engine::AddStartupHook(std::function<void()> hook) { E().startupHooks.push_back(std::move(hook)); }

void Engine::RunStartupHooks() {
    Seal();
    if (E().startupDone) return;
    // Set before the hooks run, so a hook that itself reaches RunStartupHooks or Frame does not
    // start them again.
    E().startupDone = true;
    // Iterates a copy because a hook may call AddStartupHook, which could reallocate the vector
    // under the loop.
    auto hooks = E().startupHooks;
    for (auto& h : hooks) {
        try {
            h();
        } catch (const std::exception& e) {
            Log::Exception(std::string("start-up hook: ") + e.what());
        }
    }
}

void Engine::Frame(float unscaledDelta) {
    RunStartupHooks();
    auto& t = Time::Mutable();
    if (unscaledDelta < 0) unscaledDelta = 0;
    unscaledDelta = std::min(unscaledDelta, kMaxDelta);
    t.unscaledDelta = unscaledDelta;
    t.delta = unscaledDelta * t.scale;
    t.unscaledTime += unscaledDelta;
    t.time += t.delta;

    Input::BeginFrame();
    World::RunStarts();

    // Fixed steps catch up with scaled time.
    E().fixedAccumulator += t.delta;
    // The small tolerance lets a sum that rounding left just short of a step still count. A scaled
    // delta of 0.05 from an empty accumulator runs two 0.02 steps and carries 0.01 into the next
    // frame.
    while (E().fixedAccumulator >= t.fixedDelta - 1e-6) {
        E().fixedAccumulator -= t.fixedDelta;
        t.inFixed = true;
        t.fixedTime += t.fixedDelta;
        World::RunFixedUpdate();
        RunHooks(Phase::FixedStep);
        t.inFixed = false;
    }

    RunHooks(Phase::EarlyUpdate);
    RunHooks(Phase::PreUpdate);
    // Called again because the fixed steps and early hooks may have created components since the
    // first call.
    World::RunStarts();
    World::RunUpdate();
    RunHooks(Phase::Update);
    World::RunLateUpdate();
    RunHooks(Phase::LateUpdate);
    RunHooks(Phase::EndOfFrame);
    // Takes the scaled delta, so these delays follow the time scale. The flush comes last, after
    // scene changes, so it follows everything that ran this frame.
    World::TickDelayedDestroys(t.delta);
    SceneManager::ProcessPending();
    World::FlushDestroys();
    ++t.frame;
}

void Engine::RunFrames(int count, float unscaledDelta) {
    for (int i = 0; i < count; ++i) Frame(unscaledDelta);
}

void Engine::RunSeconds(float seconds, float unscaledDelta) {
    // Adding 0.5 rounds to the nearest count, so a quotient of 59.99 gives 60 frames, not 59. The
    // delta must be above zero.
    int frames = static_cast<int>(seconds / unscaledDelta + 0.5f);
    RunFrames(frames, unscaledDelta);
}

void Engine::Pause(bool paused) { World::SendApplicationPause(paused); }
void Engine::Focus(bool focused) { World::SendApplicationFocus(focused); }

void Engine::Quit() {
    World::SendApplicationQuit();
    E().quitRequested = true;
}

bool Engine::QuitRequested() { return E().quitRequested; }
void Engine::RequestQuit() { E().quitRequested = true; }

void Engine::Reset() {
    Seal();
    E().startupHooks.resize(E().programStartupHooks);
    World::Reset();
    SceneManager::Reset();
    Input::Reset();
    // Runs between the two world resets, so these hooks see a world already cleared once.
    for (auto& h : E().resetHooks) h();
    World::Reset();  // facilities may have left objects behind
    Time::Mutable() = Time::State{};
    E().fixedAccumulator = 0;
    E().quitRequested = false;
    // Lets the kept start-up hooks run again at the next frame.
    E().startupDone = false;
}

}  // namespace engine
