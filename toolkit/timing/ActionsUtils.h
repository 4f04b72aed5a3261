#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/task/Routine.h"
#include "toolkit/files/PngLoader.h"

namespace engine {
class ClipAnimation;
class SpriteRenderer;
class Texture;
class UiImage;
}  // namespace engine

namespace toolkit {

// The toolkit's older step-routine utilities. A timed member returns a routine that the caller
// starts on one of its components (engine::Routines::Start); it dies when that component's
// object is deactivated or destroyed. Each reads its start value when it first runs, steps a
// plain linear interpolation once a frame and sets the exact end value when the time is up; a
// target that is gone before then ends it without the end value. A duration of 0 or less sets
// the end value at once.
class ActionsUtils {
public:
    // World position; steps at the end of each frame.
    static engine::Routine MoveOverSeconds(engine::Object objectToMove, engine::Vector3 end, float seconds);
    // Anchored position (x and y of end) of the object's rectangle.
    static engine::Routine MoveOverSecondsByRectTransform(engine::Object objectToMove, engine::Vector3 end,
                                                          float seconds);
    static engine::Routine ScaleOverSeconds(engine::Object objectToScale, engine::Vector3 scaleTo, float seconds);
    // Local rotation towards z degrees about z, the quaternions mixed component-wise and normalised.
    static engine::Routine RotateOverSeconds(engine::Object objectToRotate, float zAngle, float seconds);
    static engine::Routine RotateOverSeconds(engine::Object objectToRotate, engine::Quaternion rotateTo, float seconds);

    // Colours and opacities step after each next frame.
    static engine::Routine ChangeColorOverTime(engine::Ref<engine::UiImage> image, engine::Color color, float duration);
    // The object's sprite renderer.
    static engine::Routine ChangeColorOverTime(engine::Object sceneObject, engine::Color color, float duration);
    // Alpha only; red, green and blue stay as they are.
    static engine::Routine FadeOverTime(engine::Object sceneObject, float opacity, float duration);
    static engine::Routine FadeOverTime(engine::Ref<engine::UiImage> image, float opacity, float duration);
    static engine::Routine FadeOverTime(engine::Ref<engine::SpriteRenderer> renderer, float opacity, float duration);

    // Towards end by at most speed x frame time each end of frame, until there (squared distance
    // below 1e-10) or the object is gone; a speed of 0 never arrives.
    static engine::Routine MoveOverSpeed(engine::Object objectToMove, engine::Vector3 end, float speed);

    // The "wrong answer" shake: four turns started on host one after the other (15, -15, 15 and
    // back to 0 degrees over 0.1, 0.2, 0.2 and 0.1 s), ending upright. An object that is missing at
    // the start gets one frame's grace first.
    static engine::Routine ActionWrong(engine::Component* host, engine::Object obj);

    static std::shared_ptr<engine::Texture> LoadPNG(const std::string& filePath) { return PngLoader::Load(filePath); }

    // Length of the clip of that name (the last such), 0 when there is none.
    static float AnimationTime(engine::Ref<engine::ClipAnimation> animator, const std::string& animationName);

    static std::vector<engine::Object> ChildrenOfSceneobject(engine::Object obj);
    static std::vector<engine::Object> GetChildrenOfSceneobject(engine::Object obj) { return ChildrenOfSceneobject(obj); }

    // The world point of the screen's top-right pixel corner through the main camera; zero,
    // logged, without one.
    static engine::Vector2 GetScreenSizeInWorld();
    static engine::Vector2 getScreenSizeInPoints(float percentage);
    // (2 x corner x x, corner y x y, 0).
    static engine::Vector3 GetScreenSizeInWorldPoint(float x, float y);
    static engine::Vector2 ConvertV3ToV2(engine::Vector3 position) { return {position.x, position.y}; }

    // Whether the first collider at obj's position is colliderObject's collider. False when no
    // collider is there, even if colliderObject has none either.
    static bool IsObjectInCollider(engine::Object obj, engine::Object colliderObject);

    // That scene as the only one, without a transition.
    static void LoadScene(const std::string& nameOfScene);
};

}  // namespace toolkit
