/*
 * Keeps a canvas registered with UiSystem while its renderer is enabled, turns render mode and
 * sorting values into the order the renderer sorts by, and paints the elements collected for it.
 * The setters recompute the order at once through ApplyOrder, whereas the items, matrices and
 * cached scale date from the last canvas pass. Draw therefore has the pass refreshed before it
 * reads them.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/Screen.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPaint.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(Canvas, "Engine.UI.Canvas") {
    t.Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode);
    t.Field("worldCamera", &Canvas::camera_);
    t.Field("planeDistance", &Canvas::planeDistance_);
    t.Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting);
    t.Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder);
    t.Property("sortingLayerName", &Canvas::LayerName, &Canvas::SetLayerName);
}

Canvas::Canvas() = default;

// OnDestroy removes the canvas too, so RemoveCanvas has to accept one that is already gone.
Canvas::~Canvas() { detail::UiSystem::Get().RemoveCanvas(this); }

void Canvas::OnCreate() {
    rect_ = RectTransform::Of(object());
    if (!rect_) rect_ = object().AddComponent<RectTransform>();
    if (rect_) rect_->Attach(this);
    // CanvasScaler::OnCreate sets this same link from its side, so the two find each other
    // whichever is created first.
    if (!scaler_) scaler_ = object().GetComponent<CanvasScaler>();
    ApplyOrder();
}

void Canvas::OnDestroy() {
    if (auto* r = rect_.Get()) r->Detach(this);
    detail::UiSystem::Get().RemoveCanvas(this);
}

void Canvas::OnRendererEnable() {
    detail::UiSystem::Get().AddCanvas(this);
    screenSpace_ = EffectiveOverlay();
    ApplyOrder();
}

void Canvas::OnRendererDisable() { detail::UiSystem::Get().RemoveCanvas(this); }

void Canvas::SetRenderMode(RenderMode mode) {
    mode_ = mode;
    screenSpace_ = EffectiveOverlay();
    ApplyOrder();
}

void Canvas::SetOverrideSorting(bool on) {
    overrideSorting_ = on;
    ApplyOrder();
}

void Canvas::SetSortingOrder(int order) {
    order_ = order;
    ApplyOrder();
}

bool Canvas::EffectiveOverlay() const {
    // The root's mode decides for nested canvases. Until root_ is set, a canvas counts as its own
    // root.
    const Canvas* root = root_ ? root_ : this;
    if (root->mode_ == RenderMode::ScreenSpaceOverlay) return true;
    if (root->mode_ == RenderMode::ScreenSpaceCamera) return !root->EventCamera();
    return false;
}

// Lifts the canvas's own order into the overlay range when its root is an overlay: order 5 becomes
// 4194304 + 5 = 4194309, and stays 5 otherwise. A nested canvas reads its root's overlay_ from the
// last pass instead of working it out again.
void Canvas::ApplyOrder() {
    bool overlay = root_ && root_ != this ? root_->overlay_ : EffectiveOverlay();
    // The base class must be named here: Canvas::SetSortingOrder hides it and calls ApplyOrder, so
    // an unqualified call would recurse without end.
    Renderer::SetSortingOrder(overlay ? kOverlayOrderBase + order_ : order_);
}

bool Canvas::IsRootCanvas() const {
    for (Transform t = transform().Parent(); t; t = t.Parent()) {
        auto c = t.object().GetComponent<Canvas>();
        if (c && c->Enabled()) return false;
    }
    return true;
}

// Walks all the way up instead of stopping at the first hit, so the topmost enabled canvas wins
// and disabled ones are passed over.
Ref<Canvas> Canvas::RootCanvas() const {
    Ref<Canvas> root(const_cast<Canvas*>(this));
    for (Transform t = transform().Parent(); t; t = t.Parent()) {
        auto c = t.object().GetComponent<Canvas>();
        if (c && c->Enabled()) root = c;
    }
    return root;
}

float Canvas::ScaleFactor() const {
    const Canvas* root = root_ ? root_ : this;
    // A nested canvas returns the scale its root had at the last pass; a root computes it from the
    // current screen size below.
    if (root != this && root_) return root_->scale_;
    if (root->scaler_ && root->scaler_->Enabled()) {
        return root->scaler_->ScaleFactorFor({static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    }
    return 1;
}

Ref<Camera> Canvas::EventCamera() const {
    if (mode_ == RenderMode::ScreenSpaceOverlay) return {};
    if (camera_) return camera_;
    return Camera::Main();
}

void Canvas::ForceUpdateCanvases() { detail::UiSystem::Get().Update(true); }

bool Canvas::DrivesRect() const {
    return mode_ != RenderMode::WorldSpace && IsActiveAndEnabled() && IsRootCanvas();
}

Vector2 Canvas::DrivenSize() const {
    float s = ScaleFactor();
    // Guards the divisions below. A 1920x1080 screen at scale 1.5 gives a canvas of 1280x720
    // units.
    if (s <= 0) s = 1;
    return {static_cast<float>(Screen::Width()) / s, static_cast<float>(Screen::Height()) / s};
}

bool Canvas::ScreenToCanvas(Vector2 screenPoint, Vector2& canvasPoint) const {
    // On false, canvasPoint is left untouched.
    if (!mapsScreen_) return false;
    canvasPoint = screenToCanvas_.Apply(screenPoint);
    return true;
}

void Canvas::Draw(Painter& painter) {
    detail::UiSystem::Get().EnsureFresh();
    // A nested canvas whose elements are drawn by another canvas stops here, so nothing is painted
    // twice.
    if (drawing_ != this || items_.empty()) return;
    painter.SetSpace(overlay_ ? Painter::Space::Screen : Painter::Space::World);
    detail::UiPaint paint;
    paint.painter = &painter;
    paint.canvasToPainter = canvasToPainter_;
    float pixelScale = scale_;
    for (const auto& item : items_) {
        // A graphic can die after its item was collected, so the id is checked before item.graphic
        // is used.
        if (!detail::IsComponentAlive(item.id) || item.alpha <= 0) continue;
        paint.toCanvas = item.toCanvas;
        paint.rect = item.rect;
        paint.alpha = item.alpha;
        // A negative clip index means the item is not clipped.
        paint.clip = item.clip >= 0 ? &detail::UiSystem::Get().ClipRect(item.clip) : nullptr;
        // The length of (a, b) is the element's own scale: a = 3 and b = 4 give 5, which at a
        // canvas scale of 2 makes a pixelScale of 10.
        float sx = std::sqrt(item.toCanvas.a * item.toCanvas.a + item.toCanvas.b * item.toCanvas.b);
        paint.pixelScale = pixelScale * sx;
        item.graphic->PaintGuarded(paint);
    }
}

}  // namespace engine
