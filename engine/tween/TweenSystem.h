#pragma once
// Private to engine/tween: the store of tween records and the update that drives them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace engine::detail::tweens {

constexpr uint32_t kNone = UINT32_MAX;
// Frame times are sums of float deltas; comparisons against authored times allow this much.
constexpr double kEpsilon = 1e-5;

enum class Kind : uint8_t {
    Empty,  // delayed calls and intervals
    Float,
    Vector2,
    Vector3,
    Color,
    AlphaOfColor,
    Position,
    LocalPosition,
    PositionX,
    PositionY,
    LocalPositionX,
    LocalPositionY,
    Jump,
    LocalJump,
    Rotation,
    LocalRotation,
    Scale,
    ColorTarget,
    AlphaTarget,
    Path,
    LocalPath,
    Sequence,
};

struct SequenceItem {
    double at = 0;
    uint32_t child = kNone;  // kNone: a callback
    std::function<void()> callback;
};

struct SequenceState {
    std::vector<SequenceItem> items;  // by time, then by insertion
    double length = 0;
    double lastAt = 0;  // where Join places
};

struct PathState {
    std::vector<Vector3> points;  // as given; the start point is added when the tween starts
    PathOptions options;
    engine::Path path;
    float startZ = 0;
};

// Fields an update reads come first, so a running tween touches few cache lines.
struct Node {
    uint32_t generation = 1;
    uint32_t self = 0;  // own index
    bool inUse = false;
    Kind kind = Kind::Empty;

    // State.
    bool playing = true;
    bool started = false;
    bool killed = false;
    bool completeFired = false;
    bool visited = false;      // reached by its sequence in the current pass
    bool immediate = false;    // zero-duration end value written at creation
    bool enteredLoop = false;  // sequence: callbacks at the loop's start have run
    uint32_t parent = kNone;
    int completedLoops = 0;
    int64_t bornFrame = 0;
    double position = 0;      // seconds, delay included
    double loopPosition = 0;  // sequence: time inside the current loop

    // Settings.
    float delay = 0;
    float duration = 0;
    float timeScale = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool useCurve = false;
    bool relative = false;
    bool speedBased = false;
    bool unscaled = false;
    RotateMode rotateMode = RotateMode::Shortest;

    // Target: a component when set, else an object, else none.
    ObjectId targetObject;
    ComponentId targetComponent;
    ObjectId transform;  // written to by transform tweens

    // Values, resolved at start.
    float from[4] = {};
    float to[4] = {};
    float extra[4] = {};  // jump power and count; the x and y angles kept by rotations
    std::function<void(const float*)> set;
    std::function<void()> onUpdate, onStepComplete, onComplete;

    // Read at start or now and then.
    float input[4] = {};  // what the factory was given
    float last[4] = {};   // relative tweens: the value of the previous update
    float speed = 0;      // the factory's duration when speed-based
    std::function<void(float*)> get;
    Ref<IColorTarget> colorTarget;
    Ref<IAlphaTarget> alphaTarget;
    Curve curve;
    std::unique_ptr<PathState> path;
    std::unique_ptr<SequenceState> sequence;
    std::function<void()> call;                       // a delayed call's function
    std::vector<std::function<void(bool)>> watchers;  // told once when the tween ends
};

// Top-level records in creation order (killed ones until the end of the next update).
const std::vector<uint32_t>& ActiveList();
Ease& DefaultEaseSetting();

// Live record for a handle, or null.
Node* Find(TweenId id);
Node& At(uint32_t index);
TweenId IdOf(uint32_t index);
uint32_t IndexOf(const Node& node);

// A new top-level record with the default ease.
uint32_t Create(Kind kind, float duration);
// Writes a zero-duration tween's end value now when it qualifies.
void TryApplyImmediate(uint32_t index);
// Takes back what TryApplyImmediate wrote, before a setting changes what the tween does;
// true when there was something to take back.
bool UndoImmediate(uint32_t index);

void Kill(uint32_t index);
void Complete(uint32_t index);
// The target and the transform written to both exist.
bool TargetAlive(const Node& node);
double Total(const Node& node);

// Places child on the timeline at time at; the caller has checked that both may take part.
void AddToSequence(uint32_t sequence, uint32_t child, double at);

// Runs a callback; a failure is logged and goes no further.
void Fire(const std::function<void()>& callback, const char* what);

}  // namespace engine::detail::tweens
