/*
 * Keeps each enabled camera in RenderSystem's list and converts points between world, viewport and
 * screen space for an orthographic view. The conversions to and from world space and the frustum
 * planes start from ViewFrame, which reads the transform and screen afresh on each call, so they
 * follow movement and resizing without invalidation. Screen conversions go through viewport space,
 * while WorldToScreen packs the same mapping into one 2D matrix.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"

namespace engine {

using detail::RenderSystem;

ENGINE_REGISTER(Camera, "Engine.Camera") {
    t.Property("orthographicSize", &Camera::OrthographicSize, &Camera::SetOrthographicSize);
    t.Property("depth", &Camera::Depth, &Camera::SetDepth);
    t.Property("backgroundColor", &Camera::BackgroundColor, &Camera::SetBackgroundColor);
}

Ref<Camera> Camera::Main() {
    for (Camera* c : RenderSystem::Get().Cameras())
        if (c->object().CompareTag(kMainTag)) return Ref<Camera>(c);
    return {};
}

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> out;
    for (Camera* c : RenderSystem::Get().Cameras()) out.push_back(Ref<Camera>(c));
    return out;
}

void Camera::OnCreate() {
    // An enabled camera is added here and again by OnEnable, so AddCamera must accept one already
    // listed.
    if (Enabled()) RenderSystem::Get().AddCamera(this);
}
void Camera::OnEnable() { RenderSystem::Get().AddCamera(this); }
void Camera::OnDisable() { RenderSystem::Get().RemoveCamera(this); }
void Camera::OnDestroy() { RenderSystem::Get().RemoveCamera(this); }

void Camera::SetDepth(float depth) {
    // Stored before the notification, so any reordering done by the call sees the new depth.
    depth_ = depth;
    RenderSystem::Get().CamerasChanged();
}

float Camera::Aspect() const {
    // Zero or less means follow the screen. An override changes only the view's width, since size_
    // fixes its height.
    if (aspect_ > 0) return aspect_;
    return Screen::Aspect();
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

float Camera::PixelsPerUnit() const { return static_cast<float>(PixelHeight()) / (2 * size_); }

Camera::Frame Camera::ViewFrame() const {
    Transform t = transform();
    Quaternion q = t.Rotation();
    return Frame{t.Position(),         q * Vector3{1, 0, 0}, q * Vector3{0, 1, 0},
                 q * Vector3{0, 0, 1}, size_ * Aspect(),     size_};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Frame f = ViewFrame();
    Vector3 d = world - f.position;
    // The dot products give offsets along the view axes. With a half width of 9.6, a point 4.8 to
    // the right gives 0.5 + 4.8 / 19.2 = 0.75.
    return {0.5f + Vector3::Dot(d, f.right) / (2 * f.halfWidth), 0.5f + Vector3::Dot(d, f.up) / (2 * f.halfHeight),
            Vector3::Dot(d, f.forward)};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Frame f = ViewFrame();
    return f.position + f.right * ((v.x - 0.5f) * 2 * f.halfWidth) + f.up * ((v.y - 0.5f) * 2 * f.halfHeight) +
           f.forward * v.z;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    return {s.x / static_cast<float>(PixelWidth()), s.y / static_cast<float>(PixelHeight()), s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Matrix2D Camera::WorldToScreen() const {
    Frame f = ViewFrame();
    float sx = static_cast<float>(PixelWidth()) / (2 * f.halfWidth);
    float sy = static_cast<float>(PixelHeight()) / (2 * f.halfHeight);
    // screen = centre + S * R^T * (world - position), in the plane.
    Matrix2D m{f.right.x * sx, f.up.x * sy, f.right.y * sx, f.up.y * sy, 0, 0};
    // The translation is still zero here, so o is where the camera's position lands before
    // centring. Unrotated at x = 3 with 100 pixels per unit on a 1920 wide screen, tx = 960 - 300
    // = 660, which puts the camera at pixel 960.
    Vector2 o = m.Apply({f.position.x, f.position.y});
    m.tx = PixelWidth() * 0.5f - o.x;
    m.ty = PixelHeight() * 0.5f - o.y;
    return m;
}

// A view turned edge-on to the plane can have no inverse; the default matrix is returned then.
Matrix2D Camera::ScreenToWorld() const { return WorldToScreen().Inverse().value_or(Matrix2D{}); }

std::array<Plane, 6> Camera::FrustumPlanes() const {
    Frame f = ViewFrame();
    // The distance is chosen so that DistanceTo(through) is zero.
    auto plane = [](Vector3 n, Vector3 through) { return Plane{n, -Vector3::Dot(n, through)}; };
    return {plane(f.right, f.position - f.right * f.halfWidth), plane(-f.right, f.position + f.right * f.halfWidth),
            plane(f.up, f.position - f.up * f.halfHeight),      plane(-f.up, f.position + f.up * f.halfHeight),
            plane(f.forward, f.position + f.forward * near_),   plane(-f.forward, f.position + f.forward * far_)};
}

bool Camera::TestPlanesAABB(const std::array<Plane, 6>& planes, const Bounds& b) {
    for (const auto& p : planes) {
        // The box's half extent along the normal, so centre distance plus reach belongs to its
        // innermost corner.
        float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                      std::fabs(p.normal.z) * b.extents.z;
        // Touching counts as inside. A box outside near a frustum corner can still pass, as no
        // single plane excludes it.
        if (p.DistanceTo(b.center) + reach < 0) return false;
    }
    return true;
}

}  // namespace engine
