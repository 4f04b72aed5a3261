#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

// How a looping tween starts its next loop: from the start again, backwards, or from where
// the last loop ended (each loop adds the whole change once more).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Slot plus generation, as object ids; generation 0 is none.
struct TweenId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const TweenId&) const = default;
};

// Weak handle to a running tween or sequence. Reads as not active once the tween has
// completed, was killed, or its target was destroyed; every call on a dead handle does nothing.
// Setters return the handle by value so that calls chain after the factory of Tweens.
//
// Settings (delay, ease, loops, relative, speed-based) are read when the tween starts, which is
// at its first update: set them in the statement that creates it. Once a tween is placed in a
// sequence, the sequence drives it: its own Kill, Complete, Pause and settings are ignored
// (callbacks may still be set).
template <typename Self>
class TweenHandle {
public:
    TweenId Id() const { return id_; }
    bool IsActive() const;
    // Active, not paused and not finished.
    bool IsPlaying() const;
    // Length of one loop in seconds (a sequence's is its timeline's); 0 when dead. A
    // speed-based tween's is known once it has started.
    float Duration() const;
    // Seconds run so far, the delay included.
    float Elapsed() const;

    // Stops the tween where it is; with complete, it first jumps to its end (callbacks run).
    void Kill(bool complete = false) const;
    // Jumps to the end: the end value is written and the step and completion callbacks run
    // now; an endless loop ends after its current loop. The tween then dies.
    void Complete() const;
    Self Pause() const;
    Self Play() const;

    Self SetDelay(float seconds) const;
    Self SetEase(Ease ease) const;
    // An authored curve over its own key range, read as eased progress.
    Self SetEase(Curve curve) const;
    // count -1 loops without end.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // The factory's value is a change, not an end value. Each update adds its part of the
    // change to the property as it then is, so relative tweens add up with each other and with
    // other movement (a path's points become offsets from where it starts).
    Self SetRelative(bool relative = true) const;
    // The duration given to the factory is a speed in units (degrees for rotations) a second;
    // the duration becomes distance / speed when the tween starts. Not inside sequences.
    Self SetSpeedBased(bool speedBased = true) const;
    // Runs on unscaled time (ignores Time::TimeScale).
    Self SetUnscaled(bool unscaled = true) const;
    // Multiplies this tween's own time; may change while it runs.
    Self SetTimeScale(float scale) const;

    // The target names the tween for Tweens::Kill/Complete(target), and the tween dies
    // (quietly, no callbacks) when its target is destroyed. Tweens made by the Tweens
    // factories on a transform or colour target already have it.
    Self SetTarget(Object target) const;
    Self SetTarget(Transform target) const { return SetTarget(target.object()); }
    Self SetTarget(ComponentId target) const;
    Self SetTarget(const Component* target) const { return SetTarget(target ? target->Id() : ComponentId{}); }
    template <typename T>
    Self SetTarget(const Ref<T>& target) const { return SetTarget(target.Id()); }

    // Called after every update that moved the tween, after its value was written.
    Self OnUpdate(std::function<void()> callback) const;
    // Called at the end of each loop.
    Self OnStepComplete(std::function<void()> callback) const;
    // Called once when the last loop ends (never on kill without completion, never for a
    // tween whose target died).
    Self OnComplete(std::function<void()> callback) const;

    // co_await tween.Await(token): defined with the task facility in engine/tween/TweenAwait.h.
    template <typename... Token>
    auto Await(const Token&... token) const {
        return AwaitTween(static_cast<const Self&>(*this), token...);
    }

    template <typename Other>
    bool operator==(const TweenHandle<Other>& o) const { return id_ == o.Id(); }

protected:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : id_(id) {}
    TweenId id_;
};

class Sequence;

class Tween : public TweenHandle<Tween> {
public:
    Tween() = default;
    explicit Tween(TweenId id) : TweenHandle(id) {}
    Tween(const Sequence& sequence);  // NOLINT: a sequence is a tween
};

// A timeline of tweens and callbacks. Append places a tween at the end of the timeline, Join
// at the start time of the tween added before it, Insert at a given time. The timeline is
// fixed when the sequence starts (its first update); later additions are refused and logged.
// Callbacks placed at a time run in the update that reaches it, in time order, after the
// tweens that start earlier. A Yoyo loop plays the timeline backwards without running callbacks;
// Incremental loops act as Restart for a sequence, and a sequence's own ease is not used.
class Sequence : public TweenHandle<Sequence> {
public:
    Sequence() = default;
    explicit Sequence(TweenId id) : TweenHandle(id) {}

    Sequence Append(Tween tween) const;
    Sequence Join(Tween tween) const;
    Sequence Insert(float time, Tween tween) const;
    Sequence AppendInterval(float seconds) const;
    // Moves everything already placed later by seconds.
    Sequence PrependInterval(float seconds) const;
    Sequence AppendCallback(std::function<void()> callback) const;
    Sequence InsertCallback(float time, std::function<void()> callback) const;
};

inline Tween::Tween(const Sequence& sequence) : TweenHandle(sequence.Id()) {}

extern template class TweenHandle<Tween>;
extern template class TweenHandle<Sequence>;

}  // namespace engine
