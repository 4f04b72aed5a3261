/*
 * Builds coroutines that change a transform, a colour or an opacity over time, plus a few scene
 * and screen lookups. The timed members differ only in the small functions they pass to
 * StepOverTime, which owns the clock, the liveness checks and the final value. MoveOverSpeed has
 * its own loop because its length depends on distance, and ActionWrong chains several rotations.
 * Nothing moves until the returned routine is started.
 */
#include "toolkit/timing/ActionsUtils.h"

#include "engine/anim/ClipAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace toolkit {

using engine::Color;
using engine::Object;
using engine::Quaternion;
using engine::Ref;
using engine::Routine;
using engine::Vector2;
using engine::Vector3;

namespace {

// The choice also decides which frame's time is counted first: the current frame's for
// AtEndOfFrame, the following one's for AfterNextFrame.
enum class Step { AtEndOfFrame, AfterNextFrame };

// The one shape of every timed member. The end-of-frame kind adds the frame time before it
// waits, the next-frame kind after, so the two reach their end a frame apart.
template <class V, class Alive, class Get, class Set, class Mix>
Routine StepOverTime(Step step, Alive alive, Get get, Set set, Mix mix, V end, float duration) {
    // The functions are taken by value, so their captures live in the coroutine and remain valid
    // after the member that built them has returned. This check must precede get(), which
    // dereferences the target.
    if (!alive()) co_return;
    V start = get();
    float elapsed = 0;
    while (elapsed < duration) {
        // The target can vanish during any wait, so it is tested again before each write. The
        // first pass writes the start value, since elapsed is still 0. With a duration of 0.5 s
        // and frames of 0.25 s, the passes write fractions 0 and 0.5, and the line after the loop
        // writes the end.
        if (!alive()) co_return;
        set(mix(start, end, engine::math::Clamp01(elapsed / duration)));
        if (step == Step::AtEndOfFrame) {
            elapsed += engine::Time::DeltaTime();
            co_await engine::EndOfFrame();
        } else {
            co_await engine::NextFrame();
            elapsed += engine::Time::DeltaTime();
        }
    }
    // The loop stops before the fraction reaches 1, so this write is what makes the result exact.
    // It is also the only write when the duration is 0 or less.
    if (alive()) set(end);
}

// Mixing components shortens the quaternion, so it is normalised to remain a pure rotation.
// Halfway from 0 to 90 degrees about z, the mix is z 0.354 and w 0.854, with length 0.924;
// normalised it becomes 0.383 and 0.924, which is 45 degrees.
Quaternion MixRotation(Quaternion a, Quaternion b, float t) {
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

// An alpha fade over any target with a colour; only a changes.
template <class Target>
Routine FadeColorOf(Target target, float opacity, float duration) {
    // Target is a callable that returns the handle, so a renderer looked up on an object and a
    // handle passed in directly share this code. It is called again for every check, read and
    // write.
    return StepOverTime(
        Step::AfterNextFrame, [target] { return static_cast<bool>(target()); },
        [target] { return target()->GetColor().a; },
        [target](float a) {
            // The colour is read afresh at each step, so a change that other code makes to red,
            // green or blue during the fade is kept.
            auto t = target();
            Color c = t->GetColor();
            c.a = a;
            t->SetColor(c);
        },
        engine::math::Lerp, opacity, duration);
}

Vector3 ScreenCornerInWorld(float fraction) {
    auto camera = engine::Camera::Main();
    if (!camera) {
        engine::Log::Error("No main camera: the screen's size in world units is unknown");
        return {};
    }
    return camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::Width()) * fraction,
                                       static_cast<float>(engine::Screen::Height()) * fraction, 0});
}

}  // namespace

Routine ActionsUtils::MoveOverSeconds(Object objectToMove, Vector3 end, float seconds) {
    return StepOverTime(
        Step::AtEndOfFrame, [objectToMove] { return objectToMove.IsAlive(); },
        [objectToMove] { return objectToMove.transform().Position(); },
        [objectToMove](Vector3 p) { objectToMove.transform().SetPosition(p); }, Vector3::Lerp, end, seconds);
}

Routine ActionsUtils::MoveOverSecondsByRectTransform(Object objectToMove, Vector3 end, float seconds) {
    // The rectangle is looked up at each use, so the routine ends quietly if the object loses it
    // midway. The z of end is dropped because an anchored position has two axes.
    auto rect = [objectToMove] { return engine::RectTransform::Of(objectToMove); };
    return StepOverTime(
        Step::AtEndOfFrame, [rect] { return static_cast<bool>(rect()); },
        [rect] { return rect()->AnchoredPosition(); }, [rect](Vector2 p) { rect()->SetAnchoredPosition(p); },
        Vector2::Lerp, Vector2{end.x, end.y}, seconds);
}

Routine ActionsUtils::ScaleOverSeconds(Object objectToScale, Vector3 scaleTo, float seconds) {
    return StepOverTime(
        Step::AtEndOfFrame, [objectToScale] { return objectToScale.IsAlive(); },
        [objectToScale] { return objectToScale.transform().LocalScale(); },
        [objectToScale](Vector3 s) { objectToScale.transform().SetLocalScale(s); }, Vector3::Lerp, scaleTo, seconds);
}

Routine ActionsUtils::RotateOverSeconds(Object objectToRotate, float zAngle, float seconds) {
    // The angle is a target and not an amount to add: 15 ends at 15 degrees whatever the start,
    // with x and y turned to 0.
    return RotateOverSeconds(objectToRotate, Quaternion::Euler(0, 0, zAngle), seconds);
}

Routine ActionsUtils::RotateOverSeconds(Object objectToRotate, Quaternion rotateTo, float seconds) {
    return StepOverTime(
        Step::AtEndOfFrame, [objectToRotate] { return objectToRotate.IsAlive(); },
        [objectToRotate] { return objectToRotate.transform().LocalRotation(); },
        [objectToRotate](Quaternion q) { objectToRotate.transform().SetLocalRotation(q); }, MixRotation, rotateTo,
        seconds);
}

Routine ActionsUtils::ChangeColorOverTime(Ref<engine::UiImage> image, Color color, float duration) {
    return StepOverTime(
        Step::AfterNextFrame, [image] { return static_cast<bool>(image); }, [image] { return image->GetColor(); },
        [image](Color c) { image->SetColor(c); }, Color::Lerp, color, duration);
}

Routine ActionsUtils::ChangeColorOverTime(Object sceneObject, Color color, float duration) {
    // An object without a sprite renderer fails the first liveness check, so the routine ends
    // without changing anything.
    auto renderer = [sceneObject] { return sceneObject.GetComponent<engine::SpriteRenderer>(); };
    return StepOverTime(
        Step::AfterNextFrame, [renderer] { return static_cast<bool>(renderer()); },
        [renderer] { return renderer()->GetColor(); }, [renderer](Color c) { renderer()->SetColor(c); }, Color::Lerp,
        color, duration);
}

Routine ActionsUtils::FadeOverTime(Object sceneObject, float opacity, float duration) {
    return FadeColorOf([sceneObject] { return sceneObject.GetComponent<engine::SpriteRenderer>(); }, opacity,
                       duration);
}

Routine ActionsUtils::FadeOverTime(Ref<engine::UiImage> image, float opacity, float duration) {
    return FadeColorOf([image] { return image; }, opacity, duration);
}

Routine ActionsUtils::FadeOverTime(Ref<engine::SpriteRenderer> renderer, float opacity, float duration) {
    return FadeColorOf([renderer] { return renderer; }, opacity, duration);
}

Routine ActionsUtils::MoveOverSpeed(Object objectToMove, Vector3 end, float speed) {
    // The object is tested again after each wait, before its transform is fetched.
    while (objectToMove) {
        engine::Transform transform = objectToMove.transform();
        // MoveTowards does not overshoot, so the last step lands on end and the next pass leaves
        // here. At speed 2 with frames of 0.1 s, each step covers at most 0.2 units.
        if ((transform.Position() - end).SqrLength() < 1e-10f) co_return;
        transform.SetPosition(Vector3::MoveTowards(transform.Position(), end, speed * engine::Time::DeltaTime()));
        co_await engine::EndOfFrame();
    }
}

Routine ActionsUtils::ActionWrong(engine::Component* host, Object obj) {
    struct Turn {
        float z;
        float seconds;
    };
    // Each angle is absolute, so the middle turns sweep 30 degrees and get twice the time of the
    // outer ones, which sweep 15 from an upright start. The whole shake takes about 0.6 s.
    static constexpr Turn kTurns[] = {{15, 0.1f}, {-15, 0.2f}, {15, 0.2f}, {0, 0.1f}};
    // This routine dies with host, but a handle keeps the rule that no raw pointer outlives a call.
    Ref<engine::Component> self(host);
    if (!obj) co_await engine::NextFrame();
    for (const Turn& turn : kTurns) {
        if (!self) co_return;
        // The turn runs as a separate routine on the host, and the delay below matches its length
        // so that the next turn begins roughly where this one ends. Each turn reads its start
        // rotation when it first runs, so a small overlap does not build up an error.
        engine::Routines::Start(self.Get(), RotateOverSeconds(obj, turn.z, turn.seconds));
        co_await engine::Delay(turn.seconds);
    }
}

float ActionsUtils::AnimationTime(Ref<engine::ClipAnimation> animator, const std::string& animationName) {
    if (!animator) return 0;
    float length = 0;
    // Empty clip slots are skipped, and the search goes on after a match.
    for (const auto& clip : animator->Clips())
        if (clip && clip->name == animationName) length = clip->length;
    return length;
}

std::vector<Object> ActionsUtils::ChildrenOfSceneobject(Object obj) {
    std::vector<Object> children;
    if (!obj) return children;
    // Only direct children are listed, not deeper descendants.
    for (engine::Transform child : obj.transform().Children()) children.push_back(child.object());
    return children;
}

Vector2 ActionsUtils::GetScreenSizeInWorld() { return ScreenCornerInWorld(1); }

Vector2 ActionsUtils::getScreenSizeInPoints(float percentage) { return ScreenCornerInWorld(percentage); }

Vector3 ActionsUtils::GetScreenSizeInWorldPoint(float x, float y) {
    // Here x spans the full width and y the half height, measured from the world origin. With a
    // corner at (5, 3), the arguments 0.5 and 0.5 give (5, 1.5, 0). Without a main camera the
    // corner is zero, and so is the result.
    Vector2 corner = GetScreenSizeInWorld();
    return {2 * corner.x * x, corner.y * y, 0};
}

bool ActionsUtils::IsObjectInCollider(Object obj, Object colliderObject) {
    if (!obj || !colliderObject) return false;
    Vector3 at = obj.transform().Position();
    // The test uses the object's pivot position in the xy plane, not its outline, and z is
    // ignored. One collider is returned for the point, so another one overlapping there can make
    // the answer false.
    auto found = engine::Physics::ColliderAt({at.x, at.y});
    return found && found == colliderObject.GetComponent<engine::Collider>();
}

void ActionsUtils::LoadScene(const std::string& nameOfScene) { engine::SceneManager::LoadScene(nameOfScene); }

}  // namespace toolkit
