#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/ColorTarget.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Path.h"
#include "engine/tween/Tween.h"

namespace engine {

// How a z rotation tween reaches its angle.
//   Shortest: by the signed shortest difference from the current angle. An exact half turn
//     (within 0.01 degrees) always turns clockwise (negative), so turning to a + 180 and then
//     to a - 360 is one full clockwise turn, however the angle reads back in between.
//   Beyond360: from the current angle (as read, in [0, 360)) to the raw target, turning as far
//     as that is: to -360 from 0 is one full clockwise turn.
// A relative rotation adds the raw angle in either mode.
enum class RotateMode : uint8_t { Shortest, Beyond360 };

struct PathOptions {
    PathType type = PathType::CatmullRom;
    bool closed = false;
    int resolution = 10;
    // > 0: every update turns the object's z so that its x axis points at the spot this
    // fraction of the path ahead (behind it on the way back of a yoyo). Only z is written.
    float lookAhead = 0;
    // Keep the object's z where it was when the tween started; the points' z is ignored.
    bool keepZ = false;
};

// Factories and global control of tweens.
//
// Timing: tweens advance once a frame in Phase::Update (after the components' updates) by the
// frame's scaled delta (or unscaled, SetUnscaled). A tween's clock starts with the first update
// after the frame it was made in; a tween made between frames (start-up, tests) counts the
// next frame as the one it was made in. Start values are read when a tween starts (after its
// delay; in a sequence, when the timeline reaches it), so tweens chained in a sequence start
// where the previous one ended.
//
// A zero-duration tween without delay, made outside a sequence, writes its end value inside
// the call that makes it; its OnComplete runs in the first update of a later frame.
//
// Two tweens on one property of one target both run; the one made later writes last in the
// update and wins (relative tweens add their changes instead, see SetRelative). Kill the old
// one first (Tweens::Kill(target)) where that matters.
//
// Targets: transform tweens target the transform's object, colour tweens their component;
// getter/setter tweens have none unless made with a target or SetTarget is called. A tween whose target is destroyed
// dies quietly before its next update. Kill/Complete(target) reach tweens and sequences that
// were given that target, not tweens placed inside a sequence.
class Tweens {
public:
    static Tween Move(Transform transform, Vector3 to, float duration);
    static Tween MoveX(Transform transform, float x, float duration);
    static Tween MoveY(Transform transform, float y, float duration);
    static Tween MoveLocal(Transform transform, Vector3 to, float duration);
    static Tween MoveLocalX(Transform transform, float x, float duration);
    static Tween MoveLocalY(Transform transform, float y, float duration);
    // Moves to `to` while hopping count times power units up (world or local y).
    static Tween Jump(Transform transform, Vector3 to, float power, int count, float duration);
    static Tween JumpLocal(Transform transform, Vector3 to, float power, int count, float duration);
    // z angle in degrees; x and y keep what they were when the tween started.
    static Tween Rotate(Transform transform, float z, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween RotateLocal(Transform transform, float z, float duration, RotateMode mode = RotateMode::Shortest);
    static Tween Scale(Transform transform, float uniform, float duration);
    static Tween Scale(Transform transform, Vector3 to, float duration);
    // Along a path from where the object is through the points (world or local). With
    // SetSpeedBased the duration is a speed in units a second along the path.
    static Tween Path(Transform transform, std::vector<Vector3> points, float duration, PathOptions options = {});
    static Tween PathLocal(Transform transform, std::vector<Vector3> points, float duration, PathOptions options = {});

    static Tween Color(Ref<IColorTarget> target, engine::Color to, float duration);
    static Tween Fade(Ref<IAlphaTarget> target, float alpha, float duration);
    // Alpha of a colour reached by getter and setter.
    static Tween Fade(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter, float alpha,
                      float duration);

    // Any float, Vector2, Vector3 or Color property: camera size, volume, anchored position,
    // fill amount. The type of `to` picks the kind.
    template <typename Getter, typename Setter, typename V>
    static Tween To(Getter getter, Setter setter, V to, float duration) {
        if constexpr (std::is_arithmetic_v<V>) {
            return ToFloat(std::move(getter), std::move(setter), static_cast<float>(to), duration);
        } else if constexpr (std::is_same_v<V, Vector2>) {
            return ToVector2(std::move(getter), std::move(setter), to, duration);
        } else if constexpr (std::is_same_v<V, Vector3>) {
            return ToVector3(std::move(getter), std::move(setter), to, duration);
        } else {
            static_assert(std::is_same_v<V, engine::Color>, "Tweens::To takes float, Vector2, Vector3 or Color");
            return ToColor(std::move(getter), std::move(setter), to, duration);
        }
    }

    // The same with an owner as its target (an object, transform, component or Ref): the tween
    // dies with it instead of calling getter and setter on something gone. Prefer this form.
    template <typename Target, typename Getter, typename Setter, typename V>
    static Tween To(const Target& target, Getter getter, Setter setter, V to, float duration) {
        return To(std::move(getter), std::move(setter), to, duration).SetTarget(target);
    }

    // Runs call after seconds (in a later frame, even for 0).
    static Tween DelayedCall(float seconds, std::function<void()> call);
    static Sequence CreateSequence();

    // Every tween or sequence with this target; returns how many.
    static int Kill(Object target, bool complete = false);
    static int Kill(Transform target, bool complete = false) { return Kill(target.object(), complete); }
    static int Kill(ComponentId target, bool complete = false);
    static int Kill(const Component* target, bool complete = false) {
        return target ? Kill(target->Id(), complete) : 0;
    }
    template <typename T>
    static int Kill(const Ref<T>& target, bool complete = false) { return Kill(target.Id(), complete); }
    static int Complete(Object target) { return Kill(target, true); }
    static int Complete(Transform target) { return Kill(target.object(), true); }
    static int Complete(ComponentId target) { return Kill(target, true); }
    static int Complete(const Component* target) { return Kill(target, true); }
    template <typename T>
    static int Complete(const Ref<T>& target) { return Kill(target.Id(), true); }
    static void KillAll(bool complete = false);
    static bool IsTweening(Object target);

    // The ease of tweens made without SetEase; OutQuad until set (and after Engine::Reset).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // Tweens and sequences running at top level (not inside a sequence).
    static int ActiveCount();

private:
    static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
    static Tween ToVector2(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                           float duration);
    static Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                           float duration);
    static Tween ToColor(std::function<engine::Color()> getter, std::function<void(engine::Color)> setter,
                         engine::Color to, float duration);
};

}  // namespace engine
