/*
 * Runs routines from records in a reusable table, where a handle is an index plus a generation.
 * Start takes over the coroutine frame, lists the handle under its host object and any separately
 * bound component, and runs the first step; later steps come from the waits through ResumeRoutine.
 * Step and KillRoutine both finish through EndRoutine, which frees the record and destroys the
 * frame. A routine that is running cannot be destroyed, so it is marked and ended when its step
 * returns.
 */
#include "engine/task/Routine.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/task/SchedulerState.h"

namespace engine {
namespace detail {
namespace {

// Gives null for a none, out-of-range or outdated handle. The pointer holds until a record is
// added, as the table may then move.
RoutineRecord* Record(RoutineHandle routine) {
    auto& s = S();
    if (routine.IsNone() || routine.index >= s.routines.size()) return nullptr;
    RoutineRecord& r = s.routines[routine.index];
    return r.live && r.generation == routine.generation ? &r : nullptr;
}

template <typename Map, typename Key>
void Detach(Map& map, const Key& key, uint32_t index) {
    auto it = map.find(key);
    if (it == map.end()) return;
    std::erase_if(it->second.routines, [index](RoutineHandle h) { return h.index == index; });
}

void LogFailure(ComponentId host, const std::exception_ptr& error) {
    std::string what = "unknown failure";
    try {
        std::rethrow_exception(error);
    } catch (const OperationCanceled&) {
        return;  // a canceled wait that nobody caught ends the routine quietly
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // The host may be gone by now, in which case the log shows "?" for its type.
    Component* c = ComponentPtr(host);
    Log::Exception(std::string(c ? c->TypeName() : "?") + " routine failed: " + what);
}

void EndRoutine(uint32_t index) {
    auto& s = S();
    RoutineRecord& r = s.routines[index];
    // Copied out because the record is freed before the frame is destroyed: destructors in the
    // frame may start routines that reuse or move it.
    std::coroutine_handle<> frame = r.frame;
    RoutinePromiseBase* promise = r.promise;
    ComponentId host = r.host;
    Detach(s.objects, r.hostObject, index);
    if (!r.bound.IsNone()) Detach(s.components, r.bound, index);
    r.live = false;
    r.running = false;
    r.stop = false;
    r.frame = {};
    r.promise = nullptr;
    // Outdates the existing handles. Generation 0 means none, so 4294967295 wraps to 1.
    if (++r.generation == 0) r.generation = 1;
    s.freeRoutines.push_back(index);
    --s.liveRoutines;
    // The promise lives inside the frame, so its error must be read before destroy.
    if (promise->error) LogFailure(host, promise->error);
    // Waits woken by the frame's destructors are queued until EndTeardown instead of resuming
    // coroutines in the middle of the destruction.
    BeginTeardown();
    frame.destroy();
    EndTeardown();
}

void Step(uint32_t index) {
    auto& s = S();
    std::coroutine_handle<> frame = s.routines[index].frame;
    s.routines[index].running = true;
    frame.resume();
    // Records may have moved: routines started inside the step add to them.
    RoutineRecord& r = s.routines[index];
    r.running = false;
    if (frame.done() || r.stop) EndRoutine(index);
}

void ResumeRoutine(CoroutineState* state, std::coroutine_handle<>) {
    // The cast holds because RoutinePromiseBase installs this function for itself.
    Step(static_cast<RoutinePromiseBase*>(state)->record);
}

// A stopped routine that suspends is ended by Step when its step returns.
void ParkRoutine(std::coroutine_handle<>) {}

}  // namespace

RoutinePromiseBase::RoutinePromiseBase() {
    timing = Timing::Update;
    running = false;
    resume = ResumeRoutine;
    park = ParkRoutine;
}

bool IsRoutineRunning(RoutineHandle routine) {
    RoutineRecord* r = Record(routine);
    // A routine told to stop counts as ended, even while its last step still runs.
    return r && !r->stop;
}

void KillRoutine(RoutineHandle routine) {
    RoutineRecord* r = Record(routine);
    if (!r) return;
    if (r->running) {
        r->stop = true;
        // Makes the next co_await park the frame rather than queue a wait; stop then tells Step to
        // end it.
        r->promise->doomed = true;
        return;
    }
    EndRoutine(routine.index);
}

void ResetRoutines() {
    auto& s = S();
    for (uint32_t i = 0; i < s.routines.size(); ++i) {
        // Fetched anew each turn, since EndRoutine can run destructors that change the table.
        RoutineRecord& r = s.routines[i];
        if (!r.live) continue;
        if (r.running) {
            r.stop = true;
            r.promise->doomed = true;
            continue;
        }
        EndRoutine(i);
    }
}

}  // namespace detail

using namespace detail;

RoutineHandle Routines::Start(Component* host, Routine routine) {
    // The frame is ours from here on: it is either destroyed below or owned by a record.
    auto frame = routine.Release();
    if (!frame) return {};
    auto& s = S();
    const char* refusal = nullptr;
    if (!host || !IsComponentAlive(host->Id())) refusal = "its host is destroyed";
    else if (!host->object().ActiveInHierarchy()) refusal = "its host object is inactive";
    if (refusal) {
        Log::Error(std::string("Routine not started: ") + refusal);
        BeginTeardown();
        frame.destroy();
        EndTeardown();
        return {};
    }

    uint32_t index;
    if (!s.freeRoutines.empty()) {
        index = s.freeRoutines.back();
        s.freeRoutines.pop_back();
    } else {
        index = static_cast<uint32_t>(s.routines.size());
        s.routines.emplace_back();
    }
    RoutineRecord& r = s.routines[index];
    r.live = true;
    r.running = false;
    r.stop = false;
    r.frame = frame;
    r.promise = &frame.promise();
    r.host = host->Id();
    r.hostObject = host->object().Id();
    // A routine bound to its own host is stored as unbound, which keeps it out of a second list;
    // the host's death ends it anyway.
    r.bound = frame.promise().bound == r.host ? ComponentId{} : frame.promise().bound;
    frame.promise().record = index;
    // Made before Step, because the first step may already end the routine and raise the
    // generation. The caller then gets a handle that is no longer running.
    RoutineHandle handle{index, r.generation};
    s.objects[r.hostObject].routines.push_back(handle);
    if (!r.bound.IsNone()) s.components[r.bound].routines.push_back(handle);
    ++s.liveRoutines;
    Step(index);
    return handle;
}

void Routines::Stop(RoutineHandle routine) { KillRoutine(routine); }

void Routines::StopAll(const Component* host) {
    if (!host || !IsComponentAlive(host->Id())) return;
    auto& s = S();
    auto it = s.objects.find(host->object().Id());
    if (it == s.objects.end()) return;
    // Collected first, since KillRoutine edits the object's list through Detach. That list also
    // holds routines of other components on the same object.
    std::vector<RoutineHandle> hosted;
    for (auto routine : it->second.routines)
        if (s.routines[routine.index].host == host->Id()) hosted.push_back(routine);
    for (auto routine : hosted) KillRoutine(routine);
}

bool Routines::IsRunning(RoutineHandle routine) { return IsRoutineRunning(routine); }

size_t Routines::Count() { return S().liveRoutines; }

}  // namespace engine
