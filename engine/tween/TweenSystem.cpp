/*
 * Runs the tweens: each is a Node in a pool, named by index and generation, and is moved by giving
 * it a new absolute time. Update walks the top-level tweens and calls Advance, which goes to
 * AdvanceLeaf for a single property or to AdvanceSequence for a timeline; the latter moves its
 * children through Advance again, so sequences can nest. A leaf reads its start values once its
 * delay is over, then turns time into a loop, an eased progress and a written value, and fires
 * callbacks after the write. Kill only marks a node and makes its ids stale; Sweep, at the end of
 * Update, gives the slots back, so references held across callbacks stay valid.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"

namespace engine::detail::tweens {
namespace {

constexpr uint32_t kChunkSize = 256;
// After the components' updates and after step routines at the default order.
constexpr int kUpdateOrder = 100;
// An exact half turn within this many degrees counts as one, and turns clockwise.
constexpr float kHalfTurnTolerance = 0.01f;

struct System {
    // Records live in fixed chunks so a reference stays valid while callbacks make new tweens.
    std::vector<std::unique_ptr<Node[]>> chunks;
    // Slots handed out so far, used or free; At may be called only with an index below this.
    uint32_t capacity = 0;
    std::vector<uint32_t> free;
    // Top-level tweens in creation order, which is also the order they are updated in. A tween put
    // into a sequence stays listed until the next Sweep.
    std::vector<uint32_t> active;
    std::vector<uint32_t> doomed;  // scratch of the sweep
    Ease defaultEase = Ease::OutQuad;
    bool installed = false;
};

System& S() {
    static System s;
    return s;
}

void Update();
void ResetAll();

// Called by each Create, so the hooks appear with the first tween. ResetAll leaves the flag set,
// so they are not added twice.
void Install() {
    auto& s = S();
    if (s.installed) return;
    s.installed = true;
    Engine::AddHook(Phase::Update, [] { Update(); }, kUpdateOrder);
    Engine::AddResetHook([] { ResetAll(); });
}

// How many of the four value slots a kind uses. A path uses one because it interpolates progress
// from 0 to 1 rather than a position; a jump's three are the straight line its hop is added to.
int ComponentCount(Kind kind) {
    switch (kind) {
        case Kind::Empty:
        case Kind::Sequence: return 0;
        case Kind::Float:
        case Kind::AlphaOfColor:
        case Kind::PositionX:
        case Kind::PositionY:
        case Kind::LocalPositionX:
        case Kind::LocalPositionY:
        case Kind::Rotation:
        case Kind::LocalRotation:
        case Kind::AlphaTarget:
        case Kind::Path:
        case Kind::LocalPath: return 1;
        case Kind::Vector2: return 2;
        case Kind::Vector3:
        case Kind::Position:
        case Kind::LocalPosition:
        case Kind::Jump:
        case Kind::LocalJump:
        case Kind::Scale: return 3;
        case Kind::Color:
        case Kind::ColorTarget: return 4;
    }
    return 0;
}

void Store(float* out, Vector3 v) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
void Store(float* out, Color c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}
Vector3 Load3(const float* v) { return {v[0], v[1], v[2]}; }
Color Load4(const float* v) { return {v[0], v[1], v[2], v[3]}; }

// Shortest signed turn; an exact half turn goes clockwise so chained half turns agree.
float ShortestTurn(float from, float to) {
    // From 350 to 10, d is -340, wrapped to 20, and the turn is +20. From 10 to 350, d is 340 and
    // the turn is -20.
    float d = to - from;
    d -= 360.0f * std::floor(d / 360.0f);  // [0, 360)
    if (std::fabs(d - 180.0f) <= kHalfTurnTolerance) return -180.0f;
    return d > 180.0f ? d - 360.0f : d;
}

// A custom curve is read over its own key times: with the first key at 1 and a duration of 2, t =
// 0.5 reads time 2. An empty curve acts as linear.
float EaseOf(const Node& n, float t) {
    if (!n.useCurve) return Evaluate(n.ease, t);
    if (n.curve.Empty()) return t;
    return n.curve.Evaluate(n.curve.Keys().front().time + t * n.curve.Duration());
}

// Height above the straight line: extra[0] is the peak and extra[1] the number of hops. With two
// hops, eased 0.25 gives u = 0.5 and the full peak, and eased 0.5 gives u = 0, a landing. Eased
// values outside 0 to 1 add nothing.
float Hop(const Node& n, float eased) {
    if (eased <= 0.0f || eased >= 1.0f) return 0.0f;
    float x = eased * n.extra[1];
    float u = x - std::floor(x);
    return n.extra[0] * 4.0f * u * (1.0f - u);
}

// The watchers are moved out before the calls, so each runs once although a completed tween comes
// through here again when it is killed, and a watcher may itself kill the tween. A throwing
// watcher does not keep the others from running.
void NotifyEnd(Node& n, bool completed) {
    if (n.watchers.empty()) return;
    auto watchers = std::move(n.watchers);
    n.watchers.clear();
    for (auto& w : watchers) {
        try {
            w(completed);
        } catch (const std::exception& e) {
            Log::Exception(std::string("tween await: ") + e.what());
        } catch (...) {
            Log::Exception("tween await: unknown failure");
        }
    }
}

// The path can only be built at start, because its first point is where the object stands then.
// The x and y angles are kept in extra[2] and extra[3] for TurnZ.
void StartPath(Node& n, Transform tr) {
    auto& ps = *n.path;
    bool local = n.kind == Kind::LocalPath;
    Vector3 start = local ? tr.LocalPosition() : tr.Position();
    Vector3 euler = local ? tr.LocalEulerAngles() : tr.EulerAngles();
    n.extra[2] = euler.x;
    n.extra[3] = euler.y;
    ps.startZ = start.z;
    std::vector<Vector3> points;
    points.reserve(ps.points.size() + 1);
    points.push_back(start);
    for (Vector3 p : ps.points) {
        // Every relative point is measured from the start, not from the point before: from x = 5,
        // points 1 and 2 become 6 and 7.
        if (n.relative) p += start;
        // A point within about 0.00001 of the last one kept is dropped, since a segment of no
        // length has no direction.
        if ((p - points.back()).SqrLength() > 1e-10f) points.push_back(p);
    }
    ps.path = engine::Path(std::move(points), ps.options.type, ps.options.closed, ps.options.resolution);
    n.from[0] = 0;
    n.to[0] = 1;
}

// Reads the property the tween drives (not for paths, delayed calls and sequences).
void Read(const Node& n, float* out) {
    Transform tr(n.transform);
    switch (n.kind) {
        case Kind::Empty:
        case Kind::Sequence:
        case Kind::Path:
        case Kind::LocalPath: break;
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Color: n.get(out); break;
        case Kind::AlphaOfColor: {
            float c[4];
            n.get(c);
            out[0] = c[3];
            break;
        }
        case Kind::Position:
        case Kind::Jump: Store(out, tr.Position()); break;
        case Kind::LocalPosition:
        case Kind::LocalJump: Store(out, tr.LocalPosition()); break;
        case Kind::PositionX: out[0] = tr.Position().x; break;
        case Kind::PositionY: out[0] = tr.Position().y; break;
        case Kind::LocalPositionX: out[0] = tr.LocalPosition().x; break;
        case Kind::LocalPositionY: out[0] = tr.LocalPosition().y; break;
        case Kind::Rotation: out[0] = tr.EulerAngles().z; break;
        case Kind::LocalRotation: out[0] = tr.LocalEulerAngles().z; break;
        case Kind::Scale: Store(out, tr.LocalScale()); break;
        // A color or alpha target that is gone leaves out as it was, so callers pass arrays that
        // already hold values.
        case Kind::ColorTarget:
            if (auto* c = n.colorTarget.Get()) Store(out, c->GetColor());
            break;
        case Kind::AlphaTarget:
            if (auto* a = n.alphaTarget.Get()) out[0] = a->GetAlpha();
            break;
    }
}

// Relative tweens add the change of each update to the property, so they add up with each
// other and with whatever else moves it. Paths are always written whole.
bool Additive(const Node& n) { return n.relative && n.kind != Kind::Path && n.kind != Kind::LocalPath; }

// Reads the start values and resolves the end values.
void Start(Node& n) {
    n.started = true;
    Transform tr(n.transform);
    if (n.kind == Kind::Path || n.kind == Kind::LocalPath) {
        StartPath(n, tr);
    } else {
        Read(n, n.from);
    }
    if (n.kind == Kind::Rotation || n.kind == Kind::LocalRotation) {
        Vector3 euler = n.kind == Kind::Rotation ? tr.EulerAngles() : tr.LocalEulerAngles();
        n.extra[2] = euler.x;
        n.extra[3] = euler.y;
    }
    // Additive tweens measure each change from last, so the first update adds only what has moved
    // since the start.
    for (int c = 0; c < 4; ++c) n.last[c] = n.from[c];

    int count = ComponentCount(n.kind);
    // From 350 with input 10: relative ends at 360, Beyond360 turns back to 10 itself, and
    // otherwise the shortest turn of +20 ends at 370. The end may lie outside 0 to 360, so that
    // plain interpolation goes the right way round.
    if (n.kind == Kind::Rotation || n.kind == Kind::LocalRotation) {
        if (n.relative)
            n.to[0] = n.from[0] + n.input[0];
        else if (n.rotateMode == RotateMode::Beyond360)
            n.to[0] = n.input[0];
        else
            n.to[0] = n.from[0] + ShortestTurn(n.from[0], n.input[0]);
    } else if (n.kind != Kind::Path && n.kind != Kind::LocalPath) {
        for (int c = 0; c < count; ++c) n.to[c] = n.relative ? n.from[c] + n.input[c] : n.input[c];
    }

    // The duration is known only now that both ends are. A move by (3, 4) at speed 10 covers 5 and
    // takes 0.5; a speed of 0 or less gives duration 0, so the tween ends at once.
    if (n.speedBased) {
        float distance = 0;
        if (n.kind == Kind::Path || n.kind == Kind::LocalPath) {
            distance = n.path->path.Length();
        } else {
            float sum = 0;
            for (int c = 0; c < count; ++c) sum += (n.to[c] - n.from[c]) * (n.to[c] - n.from[c]);
            distance = std::sqrt(sum);
        }
        n.duration = n.speed > 0 ? distance / n.speed : 0.0f;
    }
    // Total would be infinite for it, so it could never finish.
    if (n.duration <= 0 && n.loops < 0) n.loops = 1;  // an endless loop of nothing
}

// The rotation with angle z about the screen axis and the x and y angles kept at start; the
// flat case (the usual one in 2D) skips the general Euler composition.
Quaternion TurnZ(const Node& n, float z) {
    if (n.extra[2] == 0.0f && n.extra[3] == 0.0f) {
        float half = z * kDeg2Rad * 0.5f;
        return {0, 0, std::sin(half), std::cos(half)};
    }
    return Quaternion::Euler(n.extra[2], n.extra[3], z);
}

void WritePath(Node& n, Transform tr, float progress, bool backward) {
    auto& ps = *n.path;
    bool local = n.kind == Kind::LocalPath;
    Vector3 p = ps.path.Evaluate(progress);
    if (ps.options.keepZ) p.z = ps.startZ;
    if (local)
        tr.SetLocalPosition(p);
    else
        tr.SetPosition(p);
    // With no look-ahead the path leaves the rotation alone.
    float ahead = ps.options.lookAhead;
    if (ahead <= 0) return;
    // On a yoyo's way back the probe point lies at a lower progress, so the object faces the way
    // it moves.
    float step = backward ? -ahead : ahead;
    float next = progress + step;
    Vector3 direction;
    // At progress 0.98 with a look-ahead of 0.05 the probe would be at 1.03, so the heading is
    // taken from 0.93 to here instead.
    if (!ps.options.closed && (next > 1.0f || next < 0.0f))
        direction = p - ps.path.Evaluate(progress - step);  // at the end: keep heading as arrived
    else
        direction = ps.path.Evaluate(next) - p;
    // Two points this close give atan2 nothing but rounding noise, so the last rotation is kept.
    if (direction.x * direction.x + direction.y * direction.y < 1e-12f) return;
    Quaternion q = TurnZ(n, std::atan2(direction.y, direction.x) * kRad2Deg);
    if (local)
        tr.SetLocalRotation(q);
    else
        tr.SetRotation(q);
}

// progress: eased progress with the incremental loops added (what a path reads).
void Write(Node& n, const float* v, float progress, bool backward) {
    Transform tr(n.transform);
    switch (n.kind) {
        case Kind::Empty:
        case Kind::Sequence: break;
        case Kind::Float:
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Color: n.set(v); break;
        // The color is read afresh so that only alpha changes and another tween can drive the
        // other channels meanwhile.
        case Kind::AlphaOfColor: {
            float c[4];
            n.get(c);
            c[3] = v[0];
            n.set(c);
            break;
        }
        case Kind::Position: tr.SetPosition(Load3(v)); break;
        case Kind::LocalPosition: tr.SetLocalPosition(Load3(v)); break;
        // The single-axis kinds read the whole position and replace one component, so an x tween
        // and a y tween can run on one object together.
        case Kind::PositionX: {
            Vector3 p = tr.Position();
            p.x = v[0];
            tr.SetPosition(p);
            break;
        }
        case Kind::PositionY: {
            Vector3 p = tr.Position();
            p.y = v[0];
            tr.SetPosition(p);
            break;
        }
        case Kind::LocalPositionX: {
            Vector3 p = tr.LocalPosition();
            p.x = v[0];
            tr.SetLocalPosition(p);
            break;
        }
        case Kind::LocalPositionY: {
            Vector3 p = tr.LocalPosition();
            p.y = v[0];
            tr.SetLocalPosition(p);
            break;
        }
        case Kind::Jump: tr.SetPosition(Load3(v)); break;
        case Kind::LocalJump: tr.SetLocalPosition(Load3(v)); break;
        case Kind::Rotation: tr.SetRotation(TurnZ(n, v[0])); break;
        case Kind::LocalRotation: tr.SetLocalRotation(TurnZ(n, v[0])); break;
        case Kind::Scale: tr.SetLocalScale(Load3(v)); break;
        case Kind::ColorTarget:
            if (auto* c = n.colorTarget.Get()) c->SetColor(Load4(v));
            break;
        case Kind::AlphaTarget:
            if (auto* a = n.alphaTarget.Get()) a->SetAlpha(v[0]);
            break;
        case Kind::Path:
        case Kind::LocalPath: WritePath(n, tr, progress, backward); break;
    }
}

// Writes the value at progress t (before easing) of the given loop.
void ApplyProgress(Node& n, int loop, float t) {
    // Odd loops of a yoyo run backward. Turning t round before easing makes the way back retrace
    // the way out, rather than easing afresh from the other end.
    bool backward = n.loopType == LoopType::Yoyo && (loop & 1);
    if (backward) t = 1.0f - t;
    float eased = EaseOf(n, t);
    // Incremental loops go on past the end: from 0 to 10, loop 2 at eased 0.5 has progress 2.5 and
    // gives 25.
    float progress = eased + (n.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0.0f);
    float v[4];
    // This form lands exactly on both ends.
    for (int c = 0; c < 4; ++c) v[c] = (1.0f - progress) * n.from[c] + progress * n.to[c];
    if (n.kind == Kind::Jump || n.kind == Kind::LocalJump) v[1] += Hop(n, eased);
    if (!Additive(n)) {
        Write(n, v, progress, backward);
        return;
    }
    // Only the change since the last write is applied: if this tween's own value goes from 2 to 3
    // while the property stands at 7, 8 is written. Slots the kind does not use stay 0.
    float now[4] = {};
    Read(n, now);
    float out[4];
    for (int c = 0; c < 4; ++c) {
        out[c] = now[c] + (v[c] - n.last[c]);
        n.last[c] = v[c];
    }
    Write(n, out, progress, backward);
}

// A tween that has not started has no start values to put back and has written nothing. For an
// additive tween this takes off what it has added so far.
void WriteStart(Node& n) {
    if (n.started && TargetAlive(n)) ApplyProgress(n, 0, 0.0f);
}

// Which loop a time inside the loops (delay excluded) falls in, where in it, and how many
// loops are complete.
void LoopPoint(const Node& n, double time, int& loop, double& inLoop, int& completed) {
    // With duration 2 and 3 loops, time 5 is loop 2 at 1 with 2 loops complete. Without duration
    // all loops count as complete at once.
    double d = n.duration;
    if (d <= 0) {
        loop = std::max(0, n.loops - 1);
        inLoop = 0;
        completed = std::max(1, n.loops);
        return;
    }
    // The very end belongs to the last loop at its full length: time 6 of 3 loops of 2 is loop 2
    // at 2, not the start of a fourth, which would jump the value back.
    if (n.loops >= 0 && time >= d * n.loops - kEpsilon) {
        loop = n.loops - 1;
        inLoop = d;
        completed = n.loops;
        return;
    }
    // A time a hair short of a boundary counts as the next loop, which can make the remainder
    // slightly negative, hence the clamp to 0.
    double k = std::floor((time + kEpsilon) / d);
    loop = static_cast<int>(k);
    inLoop = std::max(0.0, time - k * d);
    completed = loop;
}

void Advance(uint32_t index, double to, bool silent);
void Rewind(uint32_t index);

// Sets a single tween to an absolute time, delay included. Going forward fires callbacks unless
// silent; going back only writes values and corrects the counters. Any outside code called here
// may kill the tween, so killed is tested after each such call.
void AdvanceLeaf(Node& n, double to, bool silent) {
    to = std::max(0.0, to);
    bool forward = to >= n.position;
    if (to + kEpsilon < n.delay) {
        // A move back into the delay must undo what was written, and the loops and completion may
        // be reported again later.
        if (!forward) {
            WriteStart(n);
            n.completedLoops = 0;
            n.completeFired = false;
        }
        n.position = to;
        return;
    }
    if (!n.started) {
        Start(n);
        if (n.killed) return;
    }
    double total = Total(n);
    // Snaps to the exact end, so rounding in the summed frame times cannot leave the tween just
    // short of finishing. The infinity passed by Complete also becomes the total here.
    if (to > total || total - to < kEpsilon) to = total;
    n.position = to;

    int loop = 0, completed = 0;
    double inLoop = 0;
    LoopPoint(n, std::max(0.0, to - n.delay), loop, inLoop, completed);
    float t = n.duration > 0 ? static_cast<float>(std::clamp(inLoop / n.duration, 0.0, 1.0)) : 1.0f;
    ApplyProgress(n, loop, t);
    if (n.killed) return;

    bool finished = std::isfinite(total) && to >= total;
    if (!forward) {
        n.completedLoops = completed;
        // Leaving the end makes a later completion fire again.
        if (!finished) n.completeFired = false;
        return;
    }
    if (silent) {
        n.completedLoops = completed;
        if (finished) n.completeFired = true;
        return;
    }
    n.immediate = false;
    Fire(n.onUpdate, "OnUpdate");
    if (n.killed) return;
    // A long frame may finish several loops, and each is reported: with endless loops of 0.1, a
    // first step of 0.35 fires OnStepComplete three times.
    while (n.completedLoops < completed) {
        ++n.completedLoops;
        Fire(n.onStepComplete, "OnStepComplete");
        if (n.killed) return;
    }
    if (finished && !n.completeFired) {
        // Set before the callbacks, so a callback that kills the tween still has Kill report it to
        // the watchers as completed.
        n.completeFired = true;
        Fire(n.call, "delayed call");
        if (n.killed) return;
        Fire(n.onComplete, "OnComplete");
        if (n.killed) return;
        NotifyEnd(n, true);
    }
}

// Moves the children and callbacks of one loop from s0 to s1 (s0 <= s1, loop time).
void MoveItems(Node& n, double s0, double s1, bool backward, bool silent) {
    auto& items = n.sequence->items;
    if (!backward) {
        // The first move in a loop includes its start point, so a callback at 0 fires; later moves
        // exclude it. With moves 0 to 1 and 1 to 2, a callback at 1 fires in the first only.
        bool inclusive = !n.enteredLoop;
        n.enteredLoop = true;
        for (size_t j = 0; j < items.size(); ++j) {
            SequenceItem& item = items[j];
            if (item.child == kNone) {
                bool reached = inclusive ? item.at + kEpsilon >= s0 : item.at > s0 + kEpsilon;
                if (reached && item.at <= s1 + kEpsilon && !silent) {
                    Fire(item.callback, "sequence callback");
                    if (n.killed) return;
                }
                continue;
            }
            Node& c = At(item.child);
            // A child is left alone until its place in the timeline is reached, so it reads its
            // start values after earlier children have moved the property.
            if (c.killed || s1 + kEpsilon < item.at) continue;
            double target = std::clamp(s1 - item.at, 0.0, Total(c));
            // Finished children rest here instead of being written again. The visited test lets a
            // first visit through even at time 0, since the child has yet to start.
            if (c.visited && target == c.position) continue;
            c.visited = true;
            Advance(item.child, target, silent);
            if (n.killed) return;
        }
        return;
    }
    // A yoyo's way back: the timeline mirrored, latest first, quietly.
    double mirrored = n.sequence->length - s1;
    // With length 3 and s1 = 1 the mirrored time is 2, so a child placed at 1.5 goes to 0.5.
    // Latest first means that where two children drive one property, the earlier one writes last.
    for (size_t j = items.size(); j-- > 0;) {
        SequenceItem& item = items[j];
        if (item.child == kNone) continue;
        Node& c = At(item.child);
        if (c.killed || !c.visited) continue;
        double target = std::clamp(mirrored - item.at, 0.0, Total(c));
        if (target != c.position) Advance(item.child, target, true);
    }
}

// In reverse order, so the earliest start value is what remains: for x from 0 to 5 and then from 5
// to 8, the second child writes 5 and the first writes 0.
void RewindItems(Node& n) {
    auto& items = n.sequence->items;
    for (size_t j = items.size(); j-- > 0;) {
        if (items[j].child == kNone) continue;
        Node& c = At(items[j].child);
        if (c.visited && !c.killed) Rewind(items[j].child);
    }
}

void AdvanceSequence(Node& n, double to, bool silent) {
    to = std::max(0.0, to);
    if (!n.started) {
        if (to + kEpsilon < n.delay) {
            n.position = to;
            return;
        }
        n.started = true;
        if (n.sequence->length <= 0 && n.loops < 0) n.loops = 1;
    }
    double total = Total(n);
    if (to > total || total - to < kEpsilon) to = total;
    if (to < n.position) {
        // Backwards only as a child of a yoyo: go to the start, then forward without callbacks.
        Rewind(n.self);
        // Rewind cleared the mark, but the parent is still driving this sequence and would
        // otherwise skip it on the rest of the way back. The call below starts from position 0, so
        // it does not come here again.
        n.visited = true;
        AdvanceSequence(n, to, true);
        return;
    }
    n.position = to;
    if (to + kEpsilon < n.delay) return;

    double time = std::max(0.0, to - n.delay);
    double length = n.sequence->length;
    bool finite = n.loops >= 0;
    // Handles one loop per pass, so a long step goes through every loop it spans. With length 2
    // and time 3 from the start, the first pass moves 0 to 2 and the second 0 to 1.
    while (!(finite && n.completedLoops >= n.loops)) {
        int k = n.completedLoops;
        double s1 = time - k * length;
        if (s1 > length || length - s1 < kEpsilon) s1 = length;
        // MoveItems needs s0 <= s1, so rounding must not take the loop back.
        s1 = std::max(s1, n.loopPosition);
        bool backward = n.loopType == LoopType::Yoyo && (k & 1);
        MoveItems(n, n.loopPosition, s1, backward, silent);
        if (n.killed) return;
        n.loopPosition = s1;
        if (s1 < length) break;
        n.completedLoops = k + 1;
        if (!silent) {
            Fire(n.onStepComplete, "OnStepComplete");
            if (n.killed) return;
        }
        if (finite && n.completedLoops >= n.loops) break;
        // A yoyo's next loop starts where this one ended, so its children stay put.
        if (n.loopType != LoopType::Yoyo) RewindItems(n);
        n.loopPosition = 0;
        n.enteredLoop = false;
        // A time right on a boundary leaves the next loop for the next advance; otherwise its
        // callbacks at 0 would fire now. A sequence of length 0 runs all its loops in this call.
        if (length > 0 && time - (k + 1) * length < kEpsilon) break;
    }
    bool finished = finite && n.completedLoops >= n.loops;
    if (silent) {
        if (finished) n.completeFired = true;
        return;
    }
    n.immediate = false;
    Fire(n.onUpdate, "OnUpdate");
    if (n.killed) return;
    if (finished && !n.completeFired) {
        n.completeFired = true;
        Fire(n.onComplete, "OnComplete");
        if (n.killed) return;
        NotifyEnd(n, true);
    }
}

// A child whose target has died is killed alone: MoveItems passes over it and the sequence goes
// on.
void Advance(uint32_t index, double to, bool silent) {
    Node& n = At(index);
    if (n.killed) return;
    if (!TargetAlive(n)) {
        Kill(index);
        return;
    }
    if (n.kind == Kind::Sequence)
        AdvanceSequence(n, to, silent);
    else
        AdvanceLeaf(n, to, silent);
}

// Back to time 0 with the start values written, as if never reached; start values read
// before are kept.
void Rewind(uint32_t index) {
    Node& n = At(index);
    if (n.kind == Kind::Sequence)
        RewindItems(n);
    else
        WriteStart(n);
    n.position = 0;
    n.loopPosition = 0;
    n.completedLoops = 0;
    n.completeFired = false;
    // Lets the next loop visit the child again even where its target time is 0.
    n.visited = false;
    n.enteredLoop = false;
}

// Advances a top-level tween; a failure in its setter kills it rather than repeating every frame.
void GuardedAdvance(uint32_t index, double to) {
    try {
        Advance(index, to, false);
    } catch (const std::exception& e) {
        Log::Exception(std::string("tween update: ") + e.what());
        Kill(index);
    } catch (...) {
        Log::Exception("tween update: unknown failure");
        Kill(index);
    }
}

// Frees a sequence's children with it, as Sweep drops them from the active list without freeing
// them. The generation outlives the reset, so old ids do not match the slot's next tween.
void Free(uint32_t index) {
    Node& n = At(index);
    if (n.sequence)
        for (auto& item : n.sequence->items)
            if (item.child != kNone) Free(item.child);
    uint32_t generation = n.generation;
    n = Node{};
    n.generation = generation;
    n.self = index;
    S().free.push_back(index);
}

void Sweep() {
    auto& s = S();
    size_t kept = 0;
    for (size_t r = 0; r < s.active.size(); ++r) {
        uint32_t i = s.active[r];
        Node& n = At(i);
        if (n.parent != kNone) continue;  // its sequence drives it now
        if (n.killed) {
            s.doomed.push_back(i);
            continue;
        }
        s.active[kept++] = i;
    }
    s.active.resize(kept);
    // Freed only after the whole list is checked: freeing a sequence resets its children's parent,
    // and a child further down the list would then be kept as a top-level tween.
    for (uint32_t i : s.doomed) Free(i);
    s.doomed.clear();
}

void Update() {
    auto& s = S();
    int64_t frame = Time::FrameCount();
    double scaled = Time::DeltaTime();
    double unscaled = Time::UnscaledDeltaTime();
    // Tweens made by callbacks land at the end and wait for the next frame anyway.
    size_t count = s.active.size();
    for (size_t j = 0; j < count; ++j) {
        uint32_t i = s.active[j];
        Node& n = At(i);
        if (n.killed || n.parent != kNone) continue;
        if (!TargetAlive(n)) {
            Kill(i);
            continue;
        }
        // A tween does not move in the frame it was made, so that frame's time, which passed
        // before it existed, is not counted.
        if (!n.playing || n.bornFrame == frame) continue;
        double dt = (n.unscaled ? unscaled : scaled) * n.timeScale;
        GuardedAdvance(i, n.position + dt);
        // Watchers were already told of the completion, so this only retires the node and its ids.
        if (!n.killed && n.completeFired) Kill(i);
    }
    Sweep();
}

void ResetAll() {
    auto& s = S();
    for (uint32_t i = 0; i < s.capacity; ++i) {
        Node& n = At(i);
        if (!n.inUse) continue;
        n.watchers.clear();  // the awaiting tasks are being reset too
        // Raising the generation makes ids from before the reset fail in Find; 0 is skipped
        // because Find takes it for no tween.
        uint32_t generation = n.generation + 1;
        if (generation == 0) generation = 1;
        n = Node{};
        n.generation = generation;
        n.self = i;
    }
    s.active.clear();
    s.doomed.clear();
    s.free.clear();
    // Pushed highest first, so slots are handed out again from 0 up.
    for (uint32_t i = s.capacity; i-- > 0;) s.free.push_back(i);
    s.defaultEase = Ease::OutQuad;
}

}  // namespace

const std::vector<uint32_t>& ActiveList() { return S().active; }
Ease& DefaultEaseSetting() { return S().defaultEase; }

// Index 300 is slot 44 of chunk 1. Growing the outer vector moves only the chunk pointers, never
// the nodes.
Node& At(uint32_t index) { return S().chunks[index / kChunkSize][index % kChunkSize]; }

// Null for a killed tween as well, even while its slot waits for Sweep, so callers need no
// separate test.
Node* Find(TweenId id) {
    auto& s = S();
    if (id.generation == 0 || id.index >= s.capacity) return nullptr;
    Node& n = At(id.index);
    return n.inUse && !n.killed && n.generation == id.generation ? &n : nullptr;
}

TweenId IdOf(uint32_t index) { return {index, At(index).generation}; }
uint32_t IndexOf(const Node& node) { return node.self; }

uint32_t Create(Kind kind, float duration) {
    Install();
    auto& s = S();
    uint32_t index;
    if (!s.free.empty()) {
        index = s.free.back();
        s.free.pop_back();
    } else {
        if (s.capacity % kChunkSize == 0) s.chunks.push_back(std::make_unique<Node[]>(kChunkSize));
        index = s.capacity++;
        At(index).self = index;
    }
    Node& n = At(index);
    n.inUse = true;
    n.kind = kind;
    // A negative duration is taken as 0, while speed keeps the number as given for Start to use if
    // the tween is speed-based.
    n.duration = std::max(0.0f, duration);
    n.speed = duration;
    n.ease = s.defaultEase;
    n.bornFrame = Time::FrameCount();
    s.active.push_back(index);
    return index;
}

// Shows the end value of a tween without duration or delay right away. Its callbacks still wait
// for a later update; the value is then applied again, which for an additive tween adds a change
// of 0.
void TryApplyImmediate(uint32_t index) {
    Node& n = At(index);
    if (n.started || n.killed || n.parent != kNone || n.kind == Kind::Sequence) return;
    if (n.delay > 0 || n.speedBased || n.duration > 0 || !TargetAlive(n)) return;
    try {
        Start(n);
        ApplyProgress(n, std::max(0, n.loops - 1), 1.0f);
        n.immediate = true;
    } catch (const std::exception& e) {
        Log::Exception(std::string("tween: ") + e.what());
        Kill(index);
    }
}

// Puts the start value back and forgets it, so the tween reads a new one when it really starts.
bool UndoImmediate(uint32_t index) {
    Node& n = At(index);
    if (!n.immediate) return false;
    WriteStart(n);
    n.started = false;
    n.immediate = false;
    return true;
}

void Kill(uint32_t index) {
    Node& n = At(index);
    if (!n.inUse || n.killed) return;
    // Set before children and watchers are dealt with, so a Kill from inside them returns at once.
    // The slot is not reused until Sweep.
    n.killed = true;
    n.playing = false;
    if (++n.generation == 0) n.generation = 1;
    if (n.sequence)
        for (auto& item : n.sequence->items)
            if (item.child != kNone) Kill(item.child);
    NotifyEnd(n, n.completeFired);
}

void Complete(uint32_t index) {
    Node& n = At(index);
    if (!n.inUse || n.killed || n.parent != kNone) return;
    // An endless tween with 2 loops done gets 3 loops, which gives it a finite end to go to.
    if (n.loops < 0) n.loops = n.completedLoops + 1;  // end the loop it is in
    GuardedAdvance(index, std::numeric_limits<double>::infinity());
    Kill(index);
}

bool TargetAlive(const Node& n) {
    // A component, where there is one, is tested in place of the target object; the transform must
    // be alive in either case. A tween with none of them counts as alive.
    if (!n.targetComponent.IsNone()) {
        if (!IsComponentAlive(n.targetComponent)) return false;
    } else if (!n.targetObject.IsNone() && !Object(n.targetObject).IsAlive()) {
        return false;
    }
    return n.transform.IsNone() || Object(n.transform).IsAlive();
}

double Total(const Node& n) {
    if (n.loops < 0) return std::numeric_limits<double>::infinity();
    double length = n.sequence ? n.sequence->length : static_cast<double>(n.duration);
    // The delay counts once, not per loop: delay 0.5 and 2 loops of 1 make 2.5.
    return n.delay + length * n.loops;
}

void AddToSequence(uint32_t sequence, uint32_t child, double at) {
    Node& c = At(child);
    UndoImmediate(child);  // the timeline writes it when it gets there
    // The timeline needs a finite length from the start, so the loops are settled before Total is
    // taken below; a speed-based duration would be known only in Start.
    if (c.loops < 0) {
        Log::Warning("Sequence: an endless tween inside a sequence runs one loop");
        c.loops = 1;
    }
    if (c.speedBased) {
        Log::Warning("Sequence: a speed-based tween inside a sequence takes its speed as duration");
        c.speedBased = false;
    }
    c.parent = sequence;
    auto& state = *At(sequence).sequence;
    SequenceItem item{at, child, {}};
    // Keeps the items sorted by time, with a new one after those at the same time, so equal
    // entries run in the order they were added.
    auto it = std::upper_bound(state.items.begin(), state.items.end(), at,
                               [](double t, const SequenceItem& i) { return t < i.at; });
    state.items.insert(it, std::move(item));
    // A child at 2 with a total of 2.5 makes the sequence at least 4.5 long.
    state.length = std::max(state.length, at + Total(c));
    state.lastAt = at;
}

// An empty callback is passed over, and a failing one is logged and goes no further, so the tween
// and its later callbacks carry on.
void Fire(const std::function<void()>& callback, const char* what) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        Log::Exception(std::string("tween ") + what + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string("tween ") + what + ": unknown failure");
    }
}

}  // namespace engine::detail::tweens
