/*
 * Turns factory calls into records in the shared tween store, and ends, finds or counts records
 * there by target. A value factory first checks its transform, target or getter and setter; a
 * failed check logs a warning and gives back an empty Tween. Otherwise it creates the record,
 * fills in what its kind needs, and calls Finish last, which may write a zero-duration end value
 * at once and wraps the index in a handle. The kill and query functions walk ActiveList and pass
 * over records that are killed or sit inside a sequence.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

using namespace detail::tweens;

namespace {

// Fills three slots and leaves a fourth as it was, while the Color overload fills four, so out
// needs room for the type stored. In a new record's input, (1, 2, 3) becomes {1, 2, 3, 0}.
void Store(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Store(float* out, engine::Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

// A record on a live transform, which is also its target; none (and logged) when it is dead.
uint32_t OnTransform(Kind kind, Transform transform, float duration, const char* what) {
    if (!transform) {
        Log::Warning(std::string("Tweens.") + what + ": the transform is destroyed or none");
        return kNone;
    }
    uint32_t i = Create(kind, duration);
    Node& n = At(i);
    // Two roles start with the same id: transform is the object written to, targetObject the one
    // Kill and IsTweening compare. targetComponent stays none, which lets Kill(Object) match the
    // record.
    n.transform = transform.Id();
    n.targetObject = transform.Id();
    return i;
}

// Has to run after the record's input, path or functions are filled in, because TryApplyImmediate
// works from what is there. kNone from a refused transform comes out as an empty Tween, so callers
// need no exit of their own.
Tween Finish(uint32_t index) {
    if (index == kNone) return {};
    TryApplyImmediate(index);
    return Tween(IdOf(index));
}

Tween MoveKind(Kind kind, Transform transform, Vector3 to, float duration, const char* what) {
    uint32_t i = OnTransform(kind, transform, duration, what);
    if (i != kNone) Store(At(i).input, to);
    return Finish(i);
}

// The number goes to input[0] whatever the axis; only the kind tells x from y. MoveY to 3 gives
// {3, 0, 0, 0}.
Tween AxisKind(Kind kind, Transform transform, float value, float duration, const char* what) {
    uint32_t i = OnTransform(kind, transform, duration, what);
    if (i != kNone) At(i).input[0] = value;
    return Finish(i);
}

Tween JumpKind(Kind kind, Transform transform, Vector3 to, float power, int count, float duration,
               const char* what) {
    uint32_t i = OnTransform(kind, transform, duration, what);
    if (i != kNone) {
        Node& n = At(i);
        Store(n.input, to);
        n.extra[0] = power;
        // A negative count becomes 0 (-2 gives 0, 3 stays 3). It is kept as a float because it
        // shares the extra array with the power.
        n.extra[1] = static_cast<float>(std::max(0, count));
    }
    return Finish(i);
}

Tween RotateKind(Kind kind, Transform transform, float z, float duration, RotateMode mode, const char* what) {
    uint32_t i = OnTransform(kind, transform, duration, what);
    if (i != kNone) {
        At(i).input[0] = z;
        At(i).rotateMode = mode;
    }
    return Finish(i);
}

Tween PathKind(Kind kind, Transform transform, std::vector<Vector3> points, float duration, PathOptions options,
               const char* what) {
    uint32_t i = OnTransform(kind, transform, duration, what);
    if (i != kNone) {
        auto state = std::make_unique<PathState>();
        state->points = std::move(points);
        state->options = options;
        At(i).path = std::move(state);
    }
    return Finish(i);
}

// A getter/setter record over count floats.
uint32_t Generic(Kind kind, std::function<void(float*)> get, std::function<void(const float*)> set,
                 float duration) {
    uint32_t i = Create(kind, duration);
    Node& n = At(i);
    n.get = std::move(get);
    n.set = std::move(set);
    return i;
}

// Takes flags because the callers' getters and setters have different types. Callers ask before
// they create a record or move the functions, so a refusal leaves nothing behind.
bool Usable(bool getter, bool setter, const char* what) {
    if (getter && setter) return true;
    Log::Warning(std::string("Tweens.") + what + ": a getter and a setter are needed");
    return false;
}

}  // namespace

Tween Tweens::Move(Transform transform, Vector3 to, float duration) {
    return MoveKind(Kind::Position, transform, to, duration, "Move");
}
Tween Tweens::MoveX(Transform transform, float x, float duration) {
    return AxisKind(Kind::PositionX, transform, x, duration, "MoveX");
}
Tween Tweens::MoveY(Transform transform, float y, float duration) {
    return AxisKind(Kind::PositionY, transform, y, duration, "MoveY");
}
Tween Tweens::MoveLocal(Transform transform, Vector3 to, float duration) {
    return MoveKind(Kind::LocalPosition, transform, to, duration, "MoveLocal");
}
Tween Tweens::MoveLocalX(Transform transform, float x, float duration) {
    return AxisKind(Kind::LocalPositionX, transform, x, duration, "MoveLocalX");
}
Tween Tweens::MoveLocalY(Transform transform, float y, float duration) {
    return AxisKind(Kind::LocalPositionY, transform, y, duration, "MoveLocalY");
}

Tween Tweens::Jump(Transform transform, Vector3 to, float power, int count, float duration) {
    return JumpKind(Kind::Jump, transform, to, power, count, duration, "Jump");
}
Tween Tweens::JumpLocal(Transform transform, Vector3 to, float power, int count, float duration) {
    return JumpKind(Kind::LocalJump, transform, to, power, count, duration, "JumpLocal");
}

Tween Tweens::Rotate(Transform transform, float z, float duration, RotateMode mode) {
    return RotateKind(Kind::Rotation, transform, z, duration, mode, "Rotate");
}
Tween Tweens::RotateLocal(Transform transform, float z, float duration, RotateMode mode) {
    return RotateKind(Kind::LocalRotation, transform, z, duration, mode, "RotateLocal");
}

Tween Tweens::Scale(Transform transform, float uniform, float duration) {
    return MoveKind(Kind::Scale, transform, {uniform, uniform, uniform}, duration, "Scale");
}
Tween Tweens::Scale(Transform transform, Vector3 to, float duration) {
    return MoveKind(Kind::Scale, transform, to, duration, "Scale");
}

Tween Tweens::Path(Transform transform, std::vector<Vector3> points, float duration, PathOptions options) {
    return PathKind(Kind::Path, transform, std::move(points), duration, options, "Path");
}
Tween Tweens::PathLocal(Transform transform, std::vector<Vector3> points, float duration, PathOptions options) {
    return PathKind(Kind::LocalPath, transform, std::move(points), duration, options, "PathLocal");
}

Tween Tweens::Color(Ref<IColorTarget> target, engine::Color to, float duration) {
    if (!target) {
        Log::Warning("Tweens.Color: the target is destroyed or none");
        return {};
    }
    uint32_t i = Create(Kind::ColorTarget, duration);
    Node& n = At(i);
    n.colorTarget = target;
    // Only the component is set as target, not the object it belongs to, so Kill(ComponentId)
    // finds this record and Kill(Object) does not.
    n.targetComponent = target.Id();
    Store(n.input, to);
    return Finish(i);
}

Tween Tweens::Fade(Ref<IAlphaTarget> target, float alpha, float duration) {
    if (!target) {
        Log::Warning("Tweens.Fade: the target is destroyed or none");
        return {};
    }
    uint32_t i = Create(Kind::AlphaTarget, duration);
    Node& n = At(i);
    n.alphaTarget = target;
    n.targetComponent = target.Id();
    n.input[0] = alpha;
    return Finish(i);
}

Tween Tweens::Fade(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, float alpha,
                   float duration) {
    if (!Usable(getter != nullptr, setter != nullptr, "Fade")) return {};
    // The wrappers own the typed functions and adapt them to the float arrays a record works with.
    // All four channels pass through, since the setter takes a whole colour, but the wanted alpha
    // goes to input[0], not to slot 3 where the getter puts the current one.
    uint32_t i = Generic(
        Kind::AlphaOfColor, [g = std::move(getter)](float* out) { Store(out, g()); },
        [s = std::move(setter)](const float* v) { s({v[0], v[1], v[2], v[3]}); }, duration);
    At(i).input[0] = alpha;
    return Finish(i);
}

Tween Tweens::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    if (!Usable(getter != nullptr, setter != nullptr, "To")) return {};
    uint32_t i = Generic(
        Kind::Float, [g = std::move(getter)](float* out) { out[0] = g(); },
        [s = std::move(setter)](const float* v) { s(v[0]); }, duration);
    At(i).input[0] = to;
    return Finish(i);
}

Tween Tweens::ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                        float duration) {
    if (!Usable(getter != nullptr, setter != nullptr, "To")) return {};
    uint32_t i = Generic(
        Kind::Vector2,
        [g = std::move(getter)](float* out) {
            Vector2 v = g();
            out[0] = v.x;
            out[1] = v.y;
        },
        [s = std::move(setter)](const float* v) { s({v[0], v[1]}); }, duration);
    At(i).input[0] = to.x;
    At(i).input[1] = to.y;
    return Finish(i);
}

Tween Tweens::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                        float duration) {
    if (!Usable(getter != nullptr, setter != nullptr, "To")) return {};
    uint32_t i = Generic(
        Kind::Vector3, [g = std::move(getter)](float* out) { Store(out, g()); },
        [s = std::move(setter)](const float* v) { s({v[0], v[1], v[2]}); }, duration);
    Store(At(i).input, to);
    return Finish(i);
}

Tween Tweens::ToColor(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                      engine::Color to, float duration) {
    if (!Usable(getter != nullptr, setter != nullptr, "To")) return {};
    uint32_t i = Generic(
        Kind::Color, [g = std::move(getter)](float* out) { Store(out, g()); },
        [s = std::move(setter)](const float* v) { s({v[0], v[1], v[2], v[3]}); }, duration);
    Store(At(i).input, to);
    return Finish(i);
}

Tween Tweens::DelayedCall(float seconds, std::function<void()> call) {
    // The wait is the record's duration, not its delay. Linear then replaces the ease that Create
    // took from the default setting, so SetDefaultEase has no effect on delayed calls.
    uint32_t i = Create(Kind::Empty, seconds);
    At(i).call = std::move(call);
    At(i).ease = Ease::Linear;
    return Finish(i);
}

Sequence Tweens::CreateSequence() {
    uint32_t i = Create(Kind::Sequence, 0);
    // A new record's sequence pointer is null, so the state must be there before the handle goes
    // out. Finish is skipped, so TryApplyImmediate never sees this record with its duration of 0.
    At(i).sequence = std::make_unique<SequenceState>();
    return Sequence(IdOf(i));
}

namespace {

template <typename Match>
int KillWhere(Match match, bool complete) {
    const auto& active = ActiveList();
    int count = 0;
    // Completion callbacks may add tweens; those are not this call's business.
    size_t size = active.size();
    // Goes by index and looks each record up afresh: a callback that adds a tween may make the
    // vector reallocate, which would invalidate an iterator. Killed records stay listed until the
    // end of the next update, so ending one does not shift the rest.
    for (size_t j = 0; j < size; ++j) {
        uint32_t i = active[j];
        Node& n = At(i);
        // A completion callback may have killed a record further on; the flag keeps it from being
        // ended and counted again. With three matches, where completing the first kills the third,
        // the result is 2.
        if (n.killed || n.parent != kNone || !match(n)) continue;
        ++count;
        if (complete)
            detail::tweens::Complete(i);
        else
            detail::tweens::Kill(i);
    }
    return count;
}

}  // namespace

int Tweens::Kill(Object target, bool complete) {
    ObjectId id = target.Id();
    // A none id would match the unset targetObject of tweens that have no target and end those as
    // well.
    if (id.IsNone()) return 0;
    // A component target takes precedence, so a record that has one is left alone even if its
    // targetObject is this id.
    return KillWhere([id](const Node& n) { return n.targetComponent.IsNone() && n.targetObject == id; }, complete);
}

int Tweens::Kill(ComponentId target, bool complete) {
    if (target.IsNone()) return 0;
    return KillWhere([target](const Node& n) { return n.targetComponent == target; }, complete);
}

void Tweens::KillAll(bool complete) {
    KillWhere([](const Node&) { return true; }, complete);
}

bool Tweens::IsTweening(Object target) {
    ObjectId id = target.Id();
    if (id.IsNone()) return false;
    for (uint32_t i : ActiveList()) {
        const Node& n = At(i);
        // KillWhere does not ask TargetAlive, but here it matters: a record whose target is gone
        // can stay listed until the next update and must not be reported as running.
        if (!n.killed && n.parent == kNone && n.targetComponent.IsNone() && n.targetObject == id &&
            TargetAlive(n))
            return true;
    }
    return false;
}

void Tweens::SetDefaultEase(Ease ease) { DefaultEaseSetting() = ease; }
Ease Tweens::DefaultEase() { return DefaultEaseSetting(); }

int Tweens::ActiveCount() {
    int count = 0;
    for (uint32_t i : ActiveList()) {
        const Node& n = At(i);
        if (!n.killed && n.parent == kNone && TargetAlive(n)) ++count;
    }
    return count;
}

}  // namespace engine
