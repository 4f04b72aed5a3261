#pragma once
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Matrix2D.h"
#include "engine/scene/Reflect.h"

namespace engine {

// Points p with Dot(normal, p) + distance >= 0 are on the inner side.
struct Plane {
    Vector3 normal;
    float distance = 0;
    float DistanceTo(Vector3 p) const { return Vector3::Dot(normal, p) + distance; }
};

// An orthographic view of the world onto the whole screen, looking along its transform's
// forward axis (+z unrotated), tilted by its rotation. Screen points are pixels with the origin
// at the bottom left; viewport points run 0..1 over the screen; the z of either is the distance
// in front of the camera.
class Camera : public Component {
    ENGINE_REFLECT(Camera);

public:
    static constexpr float kDefaultOrthographicSize = 5.4f;  // half height: 1080 px at 100 px a unit
    static constexpr const char* kMainTag = "MainCamera";

    // The first enabled camera tagged "MainCamera"; none when there is none.
    static Ref<Camera> Main();
    // Enabled cameras in drawing order (depth, then creation).
    static std::vector<Ref<Camera>> All();

    float OrthographicSize() const { return size_; }
    void SetOrthographicSize(float halfHeight) { size_ = halfHeight; }
    // Width over height: the screen's unless set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }
    float Depth() const { return depth_; }
    void SetDepth(float depth);
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }
    float NearClip() const { return near_; }
    float FarClip() const { return far_; }
    void SetClipPlanes(float nearClip, float farClip) {
        near_ = nearClip;
        far_ = farClip;
    }

    int PixelWidth() const;
    int PixelHeight() const;
    // Screen pixels per world unit along the view's height.
    float PixelsPerUnit() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // The plane of the view: world x, y to screen pixels and back.
    Matrix2D WorldToScreen() const;
    Matrix2D ScreenToWorld() const;

    // Left, right, bottom, top, near, far; normals point inwards.
    std::array<Plane, 6> FrustumPlanes() const;
    static bool TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& bounds);
    bool Sees(const Bounds& bounds) const { return TestPlanesAABB(FrustumPlanes(), bounds); }

    // Registered from creation, so components created with it in the same scene load find it
    // as the main camera before the scene's enable pass reaches it.
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Frame {
        Vector3 position, right, up, forward;
        float halfWidth, halfHeight;
    };
    Frame ViewFrame() const;

    float size_ = kDefaultOrthographicSize;
    float aspect_ = 0;
    float depth_ = 0;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Color background_{0.19f, 0.30f, 0.47f, 1};
};

}  // namespace engine
