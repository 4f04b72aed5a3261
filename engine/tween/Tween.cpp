/*
 * Implements the chained calls on tween and sequence handles. Each call looks its record up by id,
 * does nothing when it is gone, and otherwise edits it or refuses with a log line. Settings that
 * affect a value already written at creation go through Change, which takes that write back and
 * repeats it. Sequence building goes through OpenSequence, so a timeline can change only before it
 * starts; tweens are then checked by Place, while intervals and callbacks edit the timeline
 * directly.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using namespace detail::tweens;

namespace {

// A record its own handle controls: not placed inside a sequence. Stopping a tween that a
// sequence drives is common and harmless, so only changes of its timing warn.
Node* Own(TweenId id, const char* what, bool warn) {
    // A null result means either a dead handle or a tween inside a sequence; callers treat both as
    // nothing to do, and only the second is logged.
    Node* n = Find(id);
    if (n && n->parent != kNone) {
        std::string text = std::string("Tween.") + what + ": ignored, the tween is inside a sequence";
        if (warn)
            Log::Warning(text);
        else
            Log::Debug(text);
        return nullptr;
    }
    return n;
}
Node* Timed(TweenId id, const char* what) { return Own(id, what, true); }
Node* Controlled(TweenId id, const char* what) { return Own(id, what, false); }

// An open sequence: alive and not started.
Node* OpenSequence(TweenId id, const char* what) {
    Node* n = Find(id);
    // A dead handle or a record that is no sequence is passed over silently; only a sequence that
    // has started warns.
    if (!n || n->kind != Kind::Sequence) return nullptr;
    if (n->started) {
        Log::Warning(std::string("Sequence.") + what + ": ignored, the sequence has already started");
        return nullptr;
    }
    return n;
}

// Changes a setting of a zero-duration tween already written at creation: the write is taken
// back under the old setting and made again under the new one.
template <typename F>
void Change(Node& n, F&& change) {
    uint32_t index = IndexOf(n);
    bool redo = UndoImmediate(index);
    change();
    if (redo) TryApplyImmediate(index);
}

// Follows parent links up to the outermost sequence. It does not count a record as its own
// ancestor, so Place compares the two indices separately.
bool IsAncestor(uint32_t candidate, uint32_t of) {
    for (uint32_t p = At(of).parent; p != kNone; p = At(p).parent)
        if (p == candidate) return true;
    return false;
}

// mode 0: append at the end, 1: join the previous, 2: insert at time.
void Place(TweenId sequence, TweenId tween, const char* what, int mode, double time) {
    Node* s = OpenSequence(sequence, what);
    if (!s) return;
    Node* c = Find(tween);
    std::string prefix = std::string("Sequence.") + what + ": ";
    if (!c) {
        Log::Warning(prefix + "the tween is not active");
        return;
    }
    uint32_t si = IndexOf(*s), ci = IndexOf(*c);
    // If A holds B, appending A to B would close a loop of parents and the walk in IsAncestor
    // would never end. The parent check below cannot catch this, because an outermost A has no
    // parent.
    if (ci == si || IsAncestor(ci, si)) {
        Log::Warning(prefix + "a sequence cannot hold itself");
        return;
    }
    if (c->parent != kNone) {
        Log::Warning(prefix + "the tween is already in a sequence");
        return;
    }
    // A zero-duration tween written at creation is marked started but may still be placed. The
    // position test also refuses a tween whose clock has moved without it being marked started.
    if ((c->started && !c->immediate) || c->position > 0) {
        Log::Warning(prefix + "the tween has already started");
        return;
    }
    // With length 3 and lastAt 2, Append places at 3, Join at 2, and Insert at -1 is moved to 0.
    double at = mode == 0 ? s->sequence->length : mode == 1 ? s->sequence->lastAt : std::max(0.0, time);
    AddToSequence(si, ci, at);
}

}  // namespace

template <typename Self>
bool TweenHandle<Self>::IsActive() const {
    Node* n = Find(id_);
    // A record can still be found when its target is gone, so finding it is not enough.
    return n && TargetAlive(*n);
}

template <typename Self>
bool TweenHandle<Self>::IsPlaying() const {
    Node* n = Find(id_);
    // completeFired rules out a tween that has finished but whose record still exists.
    return n && TargetAlive(*n) && n->playing && !n->completeFired;
}

template <typename Self>
float TweenHandle<Self>::Duration() const {
    Node* n = Find(id_);
    if (!n) return 0.0f;
    return n->sequence ? static_cast<float>(n->sequence->length) : n->duration;
}

template <typename Self>
float TweenHandle<Self>::Elapsed() const {
    Node* n = Find(id_);
    return n ? static_cast<float>(n->position) : 0.0f;
}

template <typename Self>
void TweenHandle<Self>::Kill(bool complete) const {
    Node* n = Controlled(id_, "Kill");
    if (!n) return;
    // The qualified names are needed: inside this class a plain Complete or Kill would find the
    // member functions instead.
    if (complete)
        detail::tweens::Complete(IndexOf(*n));
    else
        detail::tweens::Kill(IndexOf(*n));
}

template <typename Self>
void TweenHandle<Self>::Complete() const {
    // Goes through Kill, so a tween inside a sequence is refused here too, and the log line names
    // Kill.
    Kill(true);
}

template <typename Self>
Self TweenHandle<Self>::Pause() const {
    if (Node* n = Controlled(id_, "Pause")) n->playing = false;
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::Play() const {
    if (Node* n = Controlled(id_, "Play")) n->playing = true;
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetDelay(float seconds) const {
    Node* n = Timed(id_, "SetDelay");
    if (!n) return Self(id_);
    // An immediate tween counts as started, yet its delay may still change because Change can take
    // its write back.
    if (n->started && !n->immediate) {
        Log::Warning("Tween.SetDelay: ignored, the tween has already started");
        return Self(id_);
    }
    Change(*n, [&] { n->delay = std::max(0.0f, seconds); });
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetEase(Ease ease) const {
    // Uses Find rather than Timed, so the ease of a tween inside a sequence is set as well. The
    // later of the two SetEase overloads wins through useCurve.
    if (Node* n = Find(id_)) {
        Change(*n, [&] {
            n->ease = ease;
            n->useCurve = false;
        });
    }
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetEase(Curve curve) const {
    if (Node* n = Find(id_)) {
        Change(*n, [&] {
            n->curve = std::move(curve);
            n->useCurve = true;
        });
    }
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetLoops(int count, LoopType type) const {
    Node* n = Timed(id_, "SetLoops");
    if (!n) return Self(id_);
    Change(*n, [&] {
        // -5 is stored as -1 (endless), 0 as 1, and 3 stays 3.
        n->loops = count < 0 ? -1 : std::max(1, count);
        n->loopType = n->kind == Kind::Sequence && type == LoopType::Incremental ? LoopType::Restart : type;
    });
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetRelative(bool relative) const {
    Node* n = Find(id_);
    if (!n) return Self(id_);
    if (n->started && !n->immediate) {
        Log::Warning("Tween.SetRelative: ignored, the tween has already started");
        return Self(id_);
    }
    Change(*n, [&] { n->relative = relative; });
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetSpeedBased(bool speedBased) const {
    Node* n = Timed(id_, "SetSpeedBased");
    // A sequence is passed over without a warning, since its length comes from its timeline and
    // not from a speed.
    if (!n || n->kind == Kind::Sequence) return Self(id_);
    if (n->started && !n->immediate) {
        Log::Warning("Tween.SetSpeedBased: ignored, the tween has already started");
        return Self(id_);
    }
    Change(*n, [&] {
        n->speedBased = speedBased;
        // The number in speed is read as seconds again: 2 means 2 units a second with the flag on
        // and a duration of 2 seconds with it off.
        if (!speedBased) n->duration = std::max(0.0f, n->speed);
    });
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetUnscaled(bool unscaled) const {
    if (Node* n = Find(id_)) n->unscaled = unscaled;
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetTimeScale(float scale) const {
    // A negative scale becomes 0, so a tween's own time can stand still but not run backwards.
    if (Node* n = Find(id_)) n->timeScale = std::max(0.0f, scale);
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetTarget(Object target) const {
    if (Node* n = Find(id_)) {
        // A tween has one target, either an object or a component, so setting one kind clears the
        // other.
        n->targetObject = target.Id();
        n->targetComponent = {};
    }
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::SetTarget(ComponentId target) const {
    if (Node* n = Find(id_)) {
        n->targetComponent = target;
        n->targetObject = {};
    }
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::OnUpdate(std::function<void()> callback) const {
    // Each kind of callback has a single slot: a second call replaces the first, and an empty
    // function removes it.
    if (Node* n = Find(id_)) n->onUpdate = std::move(callback);
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::OnStepComplete(std::function<void()> callback) const {
    if (Node* n = Find(id_)) n->onStepComplete = std::move(callback);
    return Self(id_);
}

template <typename Self>
Self TweenHandle<Self>::OnComplete(std::function<void()> callback) const {
    if (Node* n = Find(id_)) n->onComplete = std::move(callback);
    return Self(id_);
}

// Tween.h declares these two instantiations extern, and the member definitions are visible only
// here, so without these lines users of the handles would not link.
template class TweenHandle<Tween>;
template class TweenHandle<Sequence>;

Sequence Sequence::Append(Tween tween) const {
    // Place may refuse and log, but the handle is returned either way, so the rest of the chain
    // still runs.
    Place(id_, tween.Id(), "Append", 0, 0);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    Place(id_, tween.Id(), "Join", 1, 0);
    return *this;
}

Sequence Sequence::Insert(float time, Tween tween) const {
    Place(id_, tween.Id(), "Insert", 2, time);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    // Only length grows; lastAt stays. With length 2 and lastAt 0, an interval of 1 makes the next
    // Append start at 3, while a Join still starts at 0.
    if (Node* s = OpenSequence(id_, "AppendInterval")) s->sequence->length += std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    Node* s = OpenSequence(id_, "PrependInterval");
    if (!s || seconds <= 0) return *this;
    // Shifting every item by the same amount keeps the list sorted, and moving lastAt along keeps
    // a later Join lined up with its tween.
    for (auto& item : s->sequence->items) item.at += seconds;
    s->sequence->length += seconds;
    s->sequence->lastAt += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // Checked here first because the length is read from the record; a refused call therefore logs
    // once, under this name.
    if (Node* s = OpenSequence(id_, "AppendCallback"))
        InsertCallback(static_cast<float>(s->sequence->length), std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float time, std::function<void()> callback) const {
    Node* s = OpenSequence(id_, "InsertCallback");
    if (!s) return *this;
    auto& state = *s->sequence;
    double at = std::max(0.0f, time);
    // Needs items sorted by time. upper_bound goes past equal times: with items at 0, 1, 1 and 2,
    // a callback at 1 lands at index 3, so callbacks sharing a time keep the order they were added
    // in.
    auto it = std::upper_bound(state.items.begin(), state.items.end(), at,
                               [](double t, const SequenceItem& i) { return t < i.at; });
    // kNone marks an item without a tween. lastAt is left alone, so a Join after a callback still
    // refers to the tween before it.
    state.items.insert(it, SequenceItem{at, kNone, std::move(callback)});
    // A callback past the end extends the timeline: length 2 with a callback at 3 becomes 3, and
    // the next Append starts there.
    state.length = std::max(state.length, at);
    return *this;
}

}  // namespace engine
