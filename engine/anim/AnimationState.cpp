/*
 * Plays a skeleton's animations on numbered tracks and tells listeners when entries start, are
 * interrupted, complete, end or reach an event. Setting or queueing an animation fills a slot,
 * Update advances the tracks, and Apply turns the current entries into a bone pose. Notes are
 * queued first and delivered by Drain, so callbacks do not run in the middle of a track's update;
 * what they raise joins the same pass. A slot is freed once its End note is dispatched, and
 * generation numbers tell TrackEntry handles that their entry, or the whole state, is gone.
 */
#include "engine/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/anim/SkeletonPose.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kMaxTracks = 64;
// A callback that keeps setting animations from start callbacks would never let a pass end;
// past this many callbacks in one pass the rest are dropped (entries are still released).
constexpr size_t kMaxCallbacksPerPass = 10000;

// Live states by index, so entry handles can tell a state that is gone.
struct StateTable {
    std::vector<AnimationState*> states;
    std::vector<uint32_t> generations;
    std::vector<uint32_t> free;
};

// Never destroyed: skeletons still in the world when the process exits are destroyed with it,
// after function statics like this one would be gone.
StateTable& Table() {
    static StateTable& table = *new StateTable;
    return table;
}

const std::string& EmptyName() {
    static const std::string empty;
    return empty;
}

// Keeps a throwing callback inside its own call. An exception that left Drain would skip the line
// that resets draining_, and every later Drain would return at once.
template <typename Fn>
void Guarded(const char* what, Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(std::string("animation ") + what + " callback: " + e.what());
    } catch (...) {
        Log::Exception(std::string("animation ") + what + " callback: unknown failure");
    }
}

}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    defaultMix_ = data_ ? data_->defaultMix : 0.0f;
    auto& t = Table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.states.size());
        t.states.push_back(nullptr);
        t.generations.push_back(1);
    }
    t.states[index] = this;
    registryIndex_ = index + 1;
    registryGeneration_ = t.generations[index];
    tracks_.reserve(8);
    pending_.reserve(32);
}

AnimationState::~AnimationState() {
    auto& t = Table();
    uint32_t index = registryIndex_ - 1;
    t.states[index] = nullptr;
    // The new generation makes handles to this state stale even after the table slot is used
    // again. It skips 0 when the counter wraps.
    if (++t.generations[index] == 0) t.generations[index] = 1;
    t.free.push_back(index);
}

// The old entries are ended first, but their notes are still queued and their slots point into the
// old data. Moving it to retired_ keeps it alive until Drain has delivered them.
void AnimationState::SetData(std::shared_ptr<const SkeletonData> data) {
    ClearTracks();
    if (data_) retired_.push_back(std::move(data_));
    data_ = std::move(data);
    defaultMix_ = data_ ? data_->defaultMix : 0.0f;
}

// ---- entries -------------------------------------------------------------------------------

AnimationState::Slot* AnimationState::Resolve(const TrackEntry& e) {
    if (e.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[e.index_];
    return s.used && s.generation == e.generation_ ? &s : nullptr;
}

const AnimationState::Slot* AnimationState::Resolve(const TrackEntry& e) const {
    return const_cast<AnimationState*>(this)->Resolve(e);
}

TrackEntry AnimationState::HandleOf(uint32_t index) const {
    if (index == kNone) return {};
    return TrackEntry(registryIndex_, registryGeneration_, index, slots_[index].generation);
}

// Takes a freed slot or adds one, and resets the fields because a reused slot still has the last
// entry's values. An animation the data lacks becomes an Unknown entry of length 0, which
// completes the first time it is advanced.
uint32_t AnimationState::NewEntry(int track, Kind kind, std::string_view animation, bool loop) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.used = true;
    s.ending = false;
    s.kind = kind;
    s.animation = nullptr;
    s.name.assign(animation);
    s.track = track;
    s.loop = loop;
    s.held = false;
    s.completions = 0;
    s.cycleStart = 0;
    s.nextEvent = 0;
    s.timeScale = 1;
    s.mixDuration = 0;
    s.delay = 0;
    s.waiting = 0;
    s.startAt = 0;
    s.trackTime = 0;
    s.handlers.clear();
    if (kind == Kind::Animation) {
        s.animation = data_ ? data_->FindAnimation(animation) : nullptr;
        if (!s.animation) {
            s.kind = Kind::Unknown;
            Log::Error("Animation '" + std::string(animation) + "' not found in skeleton '" +
                       (data_ ? data_->name : std::string("(no data)")) + "'");
        }
    }
    if (s.kind != Kind::Animation) s.loop = false;  // so that it completes and ends
    return index;
}

void AnimationState::Free(uint32_t index) {
    Slot& s = slots_[index];
    s.used = false;
    s.ending = false;
    s.animation = nullptr;
    s.handlers.clear();
    if (++s.generation == 0) s.generation = 1;
    free_.push_back(index);
}

// The empty animation lasts as long as its mix, so changing the mix also changes when it completes
// and leaves the track.
float AnimationState::Length(const Slot& s) const {
    switch (s.kind) {
        case Kind::Animation: return s.animation ? s.animation->duration : 0.0f;
        case Kind::Empty: return std::max(0.0f, s.mixDuration);
        case Kind::Unknown: return 0.0f;
    }
    return 0.0f;
}

// Time within the current cycle: with length 2, a cycle begun at 4 and a track time of 5.5, it is
// 1.5. A finished entry stays at its last frame although trackTime runs on.
float AnimationState::AnimationTime(const Slot& s) const {
    float d = Length(s);
    if (d <= 0) return 0;
    if (s.held) return d;
    return std::clamp(s.trackTime - s.cycleStart, 0.0f, d);
}

// The track time at which the entry queued behind this one follows without a delay. For a looping
// current entry that is the end of its present cycle: length 2 and cycleStart 4 give 6. A looping
// entry still in the queue counts as one pass.
float AnimationState::PlannedEnd(const Slot& s, bool isCurrent) const {
    float d = Length(s);
    if (s.loop && d > 0 && isCurrent) return s.cycleStart + d;
    return d;
}

// The first mix listed for the two names wins, and the default covers the rest. A change to an
// unknown animation gets no mix, so the old entry ends at once.
float AnimationState::FindMix(const Slot& from, const Slot& to) const {
    if (to.kind == Kind::Unknown) return 0;
    if (data_ && from.kind == Kind::Animation && to.kind == Kind::Animation) {
        for (const auto& m : data_->mixes)
            if (m.from == from.name && m.to == to.name) return m.duration;
    }
    return defaultMix_;
}

// ---- notifications -------------------------------------------------------------------------

void AnimationState::Raise(Note note, uint32_t entry, uint32_t event) {
    if (slots_[entry].ending) return;
    pending_.push_back({note, entry, event});
}

// The flag is set after the note is queued, because Raise ignores an entry that is ending. End is
// therefore the last note an entry gets, and a second call does nothing.
void AnimationState::RaiseEnd(uint32_t entry) {
    if (slots_[entry].ending) return;
    Raise(Note::End, entry);
    slots_[entry].ending = true;
}

void AnimationState::Drain() {
    if (draining_) return;  // the pass already running picks up what is raised now
    draining_ = true;
    bool warned = false;
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending p = pending_[i];  // by value: callbacks may grow the queue
        bool quiet = i >= kMaxCallbacksPerPass;
        if (quiet && !warned) {
            warned = true;
            Log::Error("Animation callbacks keep raising callbacks; the rest of this pass is dropped");
        }
        Dispatch(p, quiet);
    }
    pending_.clear();
    retired_.clear();
    draining_ = false;
}

// Runs the entry's own handlers before the state-wide signals and frees the slot last, so the
// handle is still valid inside the End callbacks.
void AnimationState::Dispatch(const Pending& p, bool quiet) {
    TrackEntry handle = HandleOf(p.entry);
    if (!quiet) {
        const Animation* animation = slots_[p.entry].animation;
        const AnimationEvent* event =
            p.note == Note::Event && animation && p.event < animation->events.size() ? &animation->events[p.event] : nullptr;
        // Handlers added while this runs wait for the next notification.
        size_t count = slots_[p.entry].handlers.size();
        for (size_t i = 0; i < count; ++i) {
            Handler& h = slots_[p.entry].handlers[i];
            if (h.removed || h.note != p.note) continue;
            EventToken token = h.token;
            // Moved out while it runs: a callback that adds handlers may move the list.
            auto fn = std::move(h.fn);
            auto eventFn = std::move(h.eventFn);
            if (p.note == Note::Event) {
                if (eventFn && event) Guarded("event", [&] { eventFn(handle, *event); });
            } else if (fn) {
                Guarded("entry", [&] { fn(handle); });
            }
            auto& list = slots_[p.entry].handlers;
            // The list is looked up afresh because the callback may have moved it. The functions
            // go back only if the same handler is still there, so one that removed itself stays
            // removed.
            if (i < list.size() && list[i].token == token && !list[i].removed) {
                list[i].fn = std::move(fn);
                list[i].eventFn = std::move(eventFn);
            }
        }
        switch (p.note) {
            case Note::Start: Guarded("start", [&] { started_.Invoke(handle); }); break;
            case Note::Interrupt: Guarded("interrupt", [&] { interrupted_.Invoke(handle); }); break;
            case Note::End: Guarded("end", [&] { ended_.Invoke(handle); }); break;
            case Note::Complete: Guarded("complete", [&] { completed_.Invoke(handle); }); break;
            case Note::Event:
                if (event) Guarded("event", [&] { userEvent_.Invoke(handle, *event); });
                break;
        }
    }
    if (p.note == Note::End) Free(p.entry);
}

// Tokens count up from 1; 0 means the handler was refused, because the entry is gone or its End is
// already queued.
EventToken AnimationState::AddHandler(const TrackEntry& e, Note note, TrackEntry::Handler fn,
                                      TrackEntry::EventHandler eventFn) {
    Slot* s = Resolve(e);
    if (!s || s->ending) return 0;
    EventToken token = ++nextToken_;
    s->handlers.push_back({token, note, false, std::move(fn), std::move(eventFn)});
    return token;
}

void AnimationState::RemoveHandler(const TrackEntry& e, EventToken token) {
    Slot* s = Resolve(e);
    if (!s || token == 0) return;
    for (size_t i = 0; i < s->handlers.size(); ++i) {
        if (s->handlers[i].token != token) continue;
        if (draining_) {
            // Indices must hold while a notification walks the list.
            s->handlers[i].removed = true;
            s->handlers[i].fn = nullptr;
            s->handlers[i].eventFn = nullptr;
        } else {
            s->handlers.erase(s->handlers.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
    }
}

// ---- tracks --------------------------------------------------------------------------------

AnimationState::Track* AnimationState::TrackFor(int track, const char* what) {
    if (disposed_) return nullptr;
    if (track < 0 || track >= kMaxTracks) {
        Log::Error(std::string(what) + ": track " + std::to_string(track) + " is out of range");
        return nullptr;
    }
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    return &tracks_[static_cast<size_t>(track)];
}

// Makes an entry current at once. The notes follow a fixed order: Interrupt for the old entry,
// Interrupt and End for those queued, Start for the new one, then End for the old one if there is
// no mix. With a mix, the old entry goes to mixingOut.
TrackEntry AnimationState::Place(int track, uint32_t entry, float mix, bool haveMix) {
    Track& t = tracks_[static_cast<size_t>(track)];
    uint32_t old = t.current;
    Slot& s = slots_[entry];
    if (haveMix) s.mixDuration = std::max(0.0f, mix);
    else if (old != kNone) s.mixDuration = FindMix(slots_[old], s);
    else s.mixDuration = s.kind == Kind::Unknown ? 0.0f : defaultMix_;
    if (old != kNone) Raise(Note::Interrupt, old);
    DropQueue(t);
    t.current = entry;
    Raise(Note::Start, entry);
    if (old != kNone) {
        if (s.mixDuration <= 0) RaiseEnd(old);
        else t.mixingOut.push_back({old, entry, s.generation, 0});
    }
    return HandleOf(entry);
}

// Puts an entry behind the last one on the track. A positive delay is the track time of that last
// entry at which to switch; zero or less counts from its planned end, so a 2-second animation and
// a delay of -0.5 give 1.5.
TrackEntry AnimationState::Queue(int track, uint32_t entry, float delay, float mix, bool haveMix) {
    Track& t = tracks_[static_cast<size_t>(track)];
    uint32_t previous = !t.queue.empty() ? t.queue.back() : t.current;
    Slot& s = slots_[entry];
    s.delay = delay;
    // On an empty track the entry becomes current and its Start is raised right away; the delay
    // only holds back its time.
    if (previous == kNone) {
        s.mixDuration = haveMix ? std::max(0.0f, mix) : (s.kind == Kind::Unknown ? 0.0f : defaultMix_);
        s.waiting = std::max(0.0f, delay);
        t.current = entry;
        Raise(Note::Start, entry);
        return HandleOf(entry);
    }
    const Slot& p = slots_[previous];
    s.mixDuration = haveMix ? std::max(0.0f, mix) : FindMix(p, s);
    s.startAt = delay > 0 ? delay : std::max(0.0f, PlannedEnd(p, previous == t.current) + delay);
    t.queue.push_back(entry);
    return HandleOf(entry);
}

TrackEntry AnimationState::SetAnimation(int track, std::string_view animation, bool loop) {
    // Checked before a slot is taken, since an entry that no track holds would never get the End
    // note that frees it.
    if (!TrackFor(track, "SetAnimation")) return {};
    return Place(track, NewEntry(track, Kind::Animation, animation, loop), 0, false);
}

TrackEntry AnimationState::AddAnimation(int track, std::string_view animation, bool loop, float delay) {
    if (!TrackFor(track, "AddAnimation")) return {};
    return Queue(track, NewEntry(track, Kind::Animation, animation, loop), delay, 0, false);
}

TrackEntry AnimationState::SetEmptyAnimation(int track, float mix) {
    if (!TrackFor(track, "SetEmptyAnimation")) return {};
    return Place(track, NewEntry(track, Kind::Empty, {}, false), mix, true);
}

TrackEntry AnimationState::AddEmptyAnimation(int track, float mix, float delay) {
    if (!TrackFor(track, "AddEmptyAnimation")) return {};
    return Queue(track, NewEntry(track, Kind::Empty, {}, false), delay, mix, true);
}

// Queued entries get Interrupt and End though they never started, since End is what releases their
// slots.
void AnimationState::DropQueue(Track& t) {
    for (uint32_t q : t.queue) {
        Raise(Note::Interrupt, q);
        RaiseEnd(q);
    }
    t.queue.clear();
}

// No Interrupt here: these entries had theirs when they stopped being current.
void AnimationState::EndMixingOut(Track& t) {
    for (const MixOut& m : t.mixingOut) RaiseEnd(m.entry);
    t.mixingOut.clear();
}

void AnimationState::ClearTrack(int track) {
    if (disposed_ || track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    Track& t = tracks_[static_cast<size_t>(track)];
    if (t.current != kNone) {
        Raise(Note::Interrupt, t.current);
        RaiseEnd(t.current);
        t.current = kNone;
    }
    DropQueue(t);
    EndMixingOut(t);
}

void AnimationState::ClearTracks() {
    for (size_t i = 0; i < tracks_.size(); ++i) ClearTrack(static_cast<int>(i));
}

TrackEntry AnimationState::Current(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return {};
    return HandleOf(tracks_[static_cast<size_t>(track)].current);
}

// The flag is set after ClearTracks, which does nothing on a disposed state, and before Drain, so
// that callbacks can no longer set animations. Drain runs here because Update will not deliver
// notes any more.
void AnimationState::Dispose() {
    if (disposed_) return;
    ClearTracks();
    disposed_ = true;
    Drain();
}

// ---- time ----------------------------------------------------------------------------------

void AnimationState::Update(float delta) {
    if (disposed_) return;
    float d = delta * timeScale_;
    if (!(d > 0)) d = 0;  // negative and NaN alike
    // Callbacks wait until the tracks are done: one that sets an animation on a higher track
    // resizes tracks_, which would invalidate this loop's reference.
    for (auto& t : tracks_) UpdateTrack(t, d);
    Drain();
}

void AnimationState::UpdateTrack(Track& t, float delta) {
    for (size_t i = 0; i < t.mixingOut.size();) {
        MixOut& m = t.mixingOut[i];
        m.elapsed += delta;
        const Slot& in = slots_[m.incoming];
        // The generation tells the incoming entry from a later one in the same slot. If it has
        // ended, there is nothing left to mix into and the old entry ends too.
        bool incomingAlive = in.used && in.generation == m.incomingGeneration && !in.ending;
        if (!incomingAlive || m.elapsed >= in.mixDuration) {
            RaiseEnd(m.entry);
            t.mixingOut.erase(t.mixingOut.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }

    float remaining = delta;
    // Each further pass is a switch to the next queued entry; the bound limits how many short
    // entries one update can run through.
    for (int guard = 0; guard < 64 && t.current != kNone; ++guard) {
        uint32_t index = t.current;
        Slot& cur = slots_[index];
        if (cur.waiting > 0) {
            float used = std::min(remaining, cur.waiting);
            cur.waiting -= used;
            remaining -= used;
            if (cur.waiting > 0) break;
        }
        float scale = std::max(0.0f, cur.timeScale);
        float target = cur.trackTime + remaining * scale;
        if (!t.queue.empty()) {
            uint32_t next = t.queue.front();
            float at = slots_[next].startAt;
            if (target >= at) {
                // At track time 0.9 with 0.1 s left and a scale of 2, target is 1.1. A switch due
                // at 1.0 plays this entry up to 1.0 and leaves (1.1 - 1.0) / 2 = 0.05 s for the
                // next. A switch point already passed takes effect at the present track time.
                float switchAt = std::max(at, cur.trackTime);
                Advance(cur, index, switchAt);
                if (scale > 0) remaining = (target - switchAt) / scale;
                Slot& n = slots_[next];
                t.queue.erase(t.queue.begin());
                Raise(Note::Interrupt, index);
                t.current = next;
                Raise(Note::Start, next);
                if (n.mixDuration <= 0) RaiseEnd(index);
                else t.mixingOut.push_back({index, next, n.generation, 0});
                continue;
            }
        }
        Advance(cur, index, target);
        // The empty animation and an unknown one leave the track once complete.
        if (cur.kind != Kind::Animation && cur.completions > 0 && t.queue.empty()) {
            RaiseEnd(index);
            t.current = kNone;
            EndMixingOut(t);
        }
        break;
    }
}

// Moves an entry forward to a track time and raises the events and completions passed on the way.
// With length 1, a looping entry going from 0 to 2.5 completes twice and its cycleStart becomes 2.
// Events must be in time order, as the scan stops at the first one still to come.
void AnimationState::Advance(Slot& s, uint32_t index, float target) {
    if (target < s.trackTime) target = s.trackTime;
    float d = Length(s);
    const std::vector<AnimationEvent>* events = s.animation ? &s.animation->events : nullptr;
    uint32_t count = events ? static_cast<uint32_t>(events->size()) : 0;
    if (d <= 0) {
        // No length: everything happens at once; a looping one again every update.
        if (!s.held) {
            for (uint32_t i = 0; i < count; ++i) Raise(Note::Event, index, i);
            Raise(Note::Complete, index);
            ++s.completions;
            if (!s.loop) s.held = true;
        }
        s.trackTime = target;
        return;
    }
    for (int loops = 0;; ++loops) {
        while (s.nextEvent < count && s.cycleStart + (*events)[s.nextEvent].time <= target) {
            Raise(Note::Event, index, s.nextEvent);
            ++s.nextEvent;
        }
        // Events are raised before this test, so one placed exactly at the end comes before
        // Complete. A held entry does not complete again.
        if (s.held || s.cycleStart + d > target) break;
        Raise(Note::Complete, index);
        ++s.completions;
        if (!s.loop) {
            s.held = true;
            break;
        }
        s.cycleStart += d;
        s.nextEvent = 0;
        if (loops > 1000) {
            // A tiny loop against a long step: skip ahead rather than raise without end.
            s.cycleStart += std::floor((target - s.cycleStart) / d) * d;
            float within = target - s.cycleStart;
            while (s.nextEvent < count && (*events)[s.nextEvent].time <= within) ++s.nextEvent;
            break;
        }
    }
    s.trackTime = target;
}

// Starts from the setup pose, and later tracks overwrite earlier ones on the same bone and
// channel. Entries that are mixing out, still waiting, empty or unknown move no bone. A pose whose
// bone count differs from the data's is left untouched.
void AnimationState::Apply(SkeletonPose& pose) const {
    if (!data_ || pose.bones.size() != data_->bones.size()) return;
    pose.SetToSetup(*data_);
    for (const Track& t : tracks_) {
        if (t.current == kNone) continue;
        const Slot& s = slots_[t.current];
        if (s.kind != Kind::Animation || !s.animation || s.waiting > 0) continue;
        float time = AnimationTime(s);
        for (const BoneTimeline& tl : s.animation->timelines) {
            if (tl.keys.empty() || static_cast<size_t>(tl.bone) >= pose.bones.size()) continue;
            BoneKey k = tl.Sample(time);
            BonePose& b = pose.bones[static_cast<size_t>(tl.bone)];
            const BoneData& setup = data_->bones[static_cast<size_t>(tl.bone)];
            switch (tl.channel) {
                // Keys are relative to the setup pose: rotation and translation are added and
                // scale multiplies, so a setup scale of 2 and a key of 0.5 give 1.
                case BoneChannel::Rotate: b.rotation = setup.rotation + k.x; break;
                case BoneChannel::Translate:
                    b.x = setup.x + k.x;
                    b.y = setup.y + k.y;
                    break;
                case BoneChannel::Scale:
                    b.scaleX = setup.scaleX * k.x;
                    b.scaleY = setup.scaleY * k.y;
                    break;
            }
        }
    }
    pose.UpdateWorld(*data_);
}

// ---- handles -------------------------------------------------------------------------------

namespace {

AnimationState* StateOf(uint32_t index, uint32_t generation) {
    auto& t = Table();
    if (index == 0 || index > t.states.size()) return nullptr;
    return t.generations[index - 1] == generation ? t.states[index - 1] : nullptr;
}

}  // namespace

// TrackEntry's members live here: they need the state's slots.
#define ENTRY_SLOT(fallback)                                         \
    AnimationState* state = StateOf(state_, stateGeneration_);       \
    auto* slot = state ? state->Resolve(*this) : nullptr;            \
    if (!slot) return fallback

// The macro returns the fallback unless both the state and the entry are still those the handle
// was made for, so a stale handle reads as a default and changes nothing.
bool TrackEntry::IsValid() const {
    ENTRY_SLOT(false);
    return true;
}

int TrackEntry::Track() const {
    ENTRY_SLOT(-1);
    return slot->track;
}

const std::string& TrackEntry::AnimationName() const {
    ENTRY_SLOT(EmptyName());
    return slot->kind == AnimationState::Kind::Empty ? EmptyName() : slot->name;
}

bool TrackEntry::IsEmptyAnimation() const {
    ENTRY_SLOT(false);
    return slot->kind == AnimationState::Kind::Empty;
}

float TrackEntry::Duration() const {
    ENTRY_SLOT(0.0f);
    return state->Length(*slot);
}

float TrackEntry::TrackTime() const {
    ENTRY_SLOT(0.0f);
    return slot->trackTime;
}

float TrackEntry::AnimationTime() const {
    ENTRY_SLOT(0.0f);
    return state->AnimationTime(*slot);
}

bool TrackEntry::IsComplete() const {
    ENTRY_SLOT(false);
    return slot->completions > 0;
}

bool TrackEntry::Loop() const {
    ENTRY_SLOT(false);
    return slot->loop;
}

void TrackEntry::SetLoop(bool loop) {
    ENTRY_SLOT();
    if (slot->kind != AnimationState::Kind::Animation || slot->loop == loop) return;
    slot->loop = loop;
    if (loop && slot->held) {
        // A finished entry set looping again plays its next cycle.
        slot->held = false;
        // The new cycle begins at the present track time, which ran on while the entry was held.
        // With length 1 and track time 5, the next completion comes at 6 instead of several at
        // once.
        slot->cycleStart = slot->trackTime;
        slot->nextEvent = 0;
    }
}

float TrackEntry::TimeScale() const {
    ENTRY_SLOT(0.0f);
    return slot->timeScale;
}

void TrackEntry::SetTimeScale(float scale) {
    ENTRY_SLOT();
    slot->timeScale = scale;
}

float TrackEntry::MixDuration() const {
    ENTRY_SLOT(0.0f);
    return slot->mixDuration;
}

// This also changes a mix already running, since UpdateTrack compares against the value on every
// update. An entry replaced with a mix of 0 has its End queued already and is not brought back.
void TrackEntry::SetMixDuration(float seconds) {
    ENTRY_SLOT();
    slot->mixDuration = std::max(0.0f, seconds);
}

float TrackEntry::Delay() const {
    ENTRY_SLOT(0.0f);
    return slot->delay;
}

// Setting an animation only queues the Start note, so a handler added right after SetAnimation
// still gets it when Drain delivers.
EventToken TrackEntry::OnStart(Handler handler) {
    ENTRY_SLOT(0);
    return state->AddHandler(*this, AnimationState::Note::Start, std::move(handler), nullptr);
}

EventToken TrackEntry::OnInterrupt(Handler handler) {
    ENTRY_SLOT(0);
    return state->AddHandler(*this, AnimationState::Note::Interrupt, std::move(handler), nullptr);
}

EventToken TrackEntry::OnEnd(Handler handler) {
    ENTRY_SLOT(0);
    return state->AddHandler(*this, AnimationState::Note::End, std::move(handler), nullptr);
}

EventToken TrackEntry::OnComplete(Handler handler) {
    ENTRY_SLOT(0);
    return state->AddHandler(*this, AnimationState::Note::Complete, std::move(handler), nullptr);
}

EventToken TrackEntry::OnEvent(EventHandler handler) {
    ENTRY_SLOT(0);
    return state->AddHandler(*this, AnimationState::Note::Event, nullptr, std::move(handler));
}

void TrackEntry::RemoveHandler(EventToken token) {
    ENTRY_SLOT();
    state->RemoveHandler(*this, token);
}

#undef ENTRY_SLOT

}  // namespace engine
