/*
 * Works out an interface element's size and place from its parent's rectangle, and converts
 * between anchored, local and screen positions. Size is not stored: it is computed up the parent
 * chain on each call, ending at a canvas that drives its rectangle or where no parent rectangle is
 * found. The anchor reference, by contrast, is cached once asked for, so setters that change
 * anchors or pivot read the anchored position first, refresh the cache, then write the position
 * back. An anchored position authored before creation waits until OnCreate.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(Padding, "Engine.UI.Padding") {
    t.Field("left", &Padding::left);
    t.Field("right", &Padding::right);
    t.Field("top", &Padding::top);
    t.Field("bottom", &Padding::bottom);
}

ENGINE_REGISTER(RectTransform, "Engine.UI.RectTransform") {
    t.Field("anchorMin", &RectTransform::anchorMin_);
    t.Field("anchorMax", &RectTransform::anchorMax_);
    t.Field("pivot", &RectTransform::pivot_);
    t.Field("sizeDelta", &RectTransform::sizeDelta_);
    // Goes through accessors because the anchored position is derived from the Transform's local
    // position, not stored.
    t.Property("anchoredPosition", &RectTransform::AuthoredAnchored, &RectTransform::SetAuthoredAnchored);
}

RectTransform::~RectTransform() {
    if (registered_) detail::UiSystem::Get().Unregister(this);
}

Ref<RectTransform> RectTransform::Of(Object object) {
    if (!object) return {};
    // The UI system's table is tried first; the component lookup finds a RectTransform that is not
    // registered, such as one whose OnCreate has not run yet.
    if (auto* r = detail::UiSystem::Get().Find(object.Id())) return Ref<RectTransform>(r);
    return object.GetComponent<RectTransform>();
}

void RectTransform::OnCreate() {
    detail::UiSystem::Get().Register(this);
    registered_ = true;
    // The anchor setters may have cached a reference before registration. Dropping it makes the
    // next read use the parent's present rectangle.
    refKnown_ = false;
    if (pendingAnchored_) {
        pendingAnchored_ = false;
        SetAnchoredPosition(authoredAnchored_);
    }
}

void RectTransform::OnDestroy() {
    if (registered_) detail::UiSystem::Get().Unregister(this);
    // Cleared so that the destructor does not unregister a second time.
    registered_ = false;
}

namespace {
template <class T>
void AttachPart(T*& slot, T* part) {
    if (!slot || World::IsComponentDestroying(slot)) slot = part;
}
}  // namespace

void RectTransform::Attach(Canvas* c) { AttachPart(canvas_, c); }
void RectTransform::Attach(Graphic* g) { AttachPart(graphic_, g); }
void RectTransform::Attach(CanvasGroup* g) { AttachPart(group_, g); }
void RectTransform::Attach(RectMask* m) { AttachPart(mask_, m); }
void RectTransform::Attach(LayoutGroup* l) { AttachPart(layout_, l); }

void RectTransform::Detach(const void* part) {
    // Parts are matched by address, so one that was already replaced in its slot leaves its
    // successor attached when it detaches.
    if (part == canvas_) canvas_ = nullptr;
    if (part == graphic_) graphic_ = nullptr;
    if (part == group_) group_ = nullptr;
    if (part == mask_) mask_ = nullptr;
    if (part == layout_) layout_ = nullptr;
}

RectTransform* RectTransform::ParentRect() const {
    Transform parent = transform().Parent();
    if (!parent) return nullptr;
    if (auto* r = detail::UiSystem::Get().Find(parent.Id())) return r;
    return parent.object().GetComponent<RectTransform>().Get();
}

Vector2 RectTransform::Size() const {
    if (canvas_ && canvas_->DrivesRect()) return canvas_->DrivenSize();
    RectTransform* parent = ParentRect();
    // In a parent 800 wide, anchors at 0.25 and 0.75 with a size delta of 20 give 400 + 20 = 420.
    // Without a parent rectangle the span is zero and the size is sizeDelta_ alone.
    return detail::SizeIn(parent ? parent->Size() : Vector2{}, anchorMin_, anchorMax_, sizeDelta_);
}

Rect RectTransform::GetRect() const {
    Vector2 s = Size();
    // A size of 200 by 100 with a centred pivot gives x -100 and y -50.
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vector2 RectTransform::ComputeReference() const {
    RectTransform* parent = ParentRect();
    return detail::ReferenceIn(parent ? parent->GetRect() : Rect{}, anchorMin_, anchorMax_, pivot_);
}

Vector2 RectTransform::Reference() const {
    // Before creation the parent may still be taking its authored values: read it afresh.
    if (!registered_) return ComputeReference();
    // The cached value is kept here even if the parent has since changed size, so the anchored
    // position is still read against the reference that the local position was set with.
    if (!refKnown_) {
        lastRef_ = ComputeReference();
        refKnown_ = true;
    }
    return lastRef_;
}

Vector2 RectTransform::AnchoredPosition() const {
    if (pendingAnchored_) return authoredAnchored_;
    Vector3 local = transform().LocalPosition();
    Vector2 ref = Reference();
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    pendingAnchored_ = false;
    Vector2 ref = Reference();
    Vector3 local = transform().LocalPosition();
    // Local z is carried over, so anchoring moves the element only in its parent's plane.
    Vector3 next{ref.x + p.x, ref.y + p.y, local.z};
    if (next != local) transform().SetLocalPosition(next);
}

void RectTransform::SetAuthoredAnchored(Vector2 p) {
    if (registered_) {
        SetAnchoredPosition(p);
        return;
    }
    // Anchors, pivot and parent may still be loading, so no reference can be relied on yet.
    // OnCreate turns the held value into a local position.
    authoredAnchored_ = p;
    pendingAnchored_ = true;
}

void RectTransform::SetAnchorMin(Vector2 v) {
    if (v == anchorMin_) return;
    // The order matters: the anchored position must be read against the old reference before the
    // new one is cached. If the reference moves from 0 to 100, an anchored x of 30 stays 30 while
    // local x goes from 30 to 130.
    Vector2 ap = AnchoredPosition();
    anchorMin_ = v;
    lastRef_ = ComputeReference();
    refKnown_ = true;
    SetAnchoredPosition(ap);
}

void RectTransform::SetAnchorMax(Vector2 v) {
    if (v == anchorMax_) return;
    Vector2 ap = AnchoredPosition();
    anchorMax_ = v;
    lastRef_ = ComputeReference();
    refKnown_ = true;
    SetAnchoredPosition(ap);
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    Vector2 ap = AnchoredPosition();
    // Both anchors change before the reference is recomputed, so the element moves once and not
    // through a half-changed state.
    anchorMin_ = min;
    anchorMax_ = max;
    lastRef_ = ComputeReference();
    refKnown_ = true;
    SetAnchoredPosition(ap);
}

void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    // The pivot also weighs the reference point between the anchors, so with the anchors apart a
    // new pivot moves the reference too.
    Vector2 ap = AnchoredPosition();
    pivot_ = v;
    lastRef_ = ComputeReference();
    refKnown_ = true;
    SetAnchoredPosition(ap);
}

// The reference does not depend on the element's own size, so there is no position to reconcile
// here.
void RectTransform::SetSizeDelta(Vector2 v) { sizeDelta_ = v; }

Vector2 RectTransform::OffsetMin() const {
    Vector2 ap = AnchoredPosition();
    return {ap.x - sizeDelta_.x * pivot_.x, ap.y - sizeDelta_.y * pivot_.y};
}

Vector2 RectTransform::OffsetMax() const {
    Vector2 ap = AnchoredPosition();
    return {ap.x + sizeDelta_.x * (1 - pivot_.x), ap.y + sizeDelta_.y * (1 - pivot_.y)};
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Vector2 offset = v - OffsetMin();
    Vector2 ap = AnchoredPosition();
    // The pivot takes the 1 - pivot share of the move, which keeps the upper right corner still.
    // With anchored x 10, size delta 100 and pivot 0.5 the offsets are -40 and 60; setting the
    // minimum to -20 gives size delta 80 and anchored x 20, and the maximum stays 60.
    sizeDelta_ -= offset;
    SetAnchoredPosition({ap.x + offset.x * (1 - pivot_.x), ap.y + offset.y * (1 - pivot_.y)});
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Vector2 offset = v - OffsetMax();
    Vector2 ap = AnchoredPosition();
    sizeDelta_ += offset;
    // Here the lower left corner holds still, so the pivot takes the pivot share of the move
    // instead.
    SetAnchoredPosition({ap.x + offset.x * pivot_.x, ap.y + offset.y * pivot_.y});
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    RectTransform* parent = ParentRect();
    Vector2 ps = parent ? parent->Size() : Vector2{};
    // Solves the size rule for the delta: in a parent 800 wide with anchors at 0.25 and 0.75, a
    // size of 500 needs 500 - 400 = 100.
    if (axis == Axis::Horizontal) sizeDelta_.x = size - ps.x * (anchorMax_.x - anchorMin_.x);
    else sizeDelta_.y = size - ps.y * (anchorMax_.y - anchorMin_.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    bool vertical = edge == RectEdge::Top || edge == RectEdge::Bottom;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    // Read before the anchors change, because the axis that is not being set keeps this value.
    Vector2 ap = AnchoredPosition();
    if (vertical) {
        anchorMin_.y = anchorMax_.y = anchor;
        sizeDelta_.y = size;
        ap.y = end ? -inset - size * (1 - pivot_.y) : inset + size * pivot_.y;
    } else {
        // With both anchors on one edge the span is zero, so the delta is the size itself. Against
        // the right edge, inset 10, size 100 and pivot 0.5 give an anchored x of -10 - 50 = -60.
        anchorMin_.x = anchorMax_.x = anchor;
        sizeDelta_.x = size;
        ap.x = end ? -inset - size * (1 - pivot_.x) : inset + size * pivot_.x;
    }
    lastRef_ = ComputeReference();
    refKnown_ = true;
    SetAnchoredPosition(ap);
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    Rect r = GetRect();
    Transform t = transform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

Ref<Canvas> RectTransform::GetCanvas() const {
    for (Transform t = transform(); t; t = t.Parent()) {
        auto* rt = t == transform() ? this : detail::UiSystem::Get().Find(t.Id());
        Canvas* c = rt ? rt->canvas_ : nullptr;
        // The component lookup covers an ancestor that has no table entry or no canvas attached to
        // it. A disabled canvas is passed over and the walk goes on upwards.
        if (!c) {
            auto found = t.object().GetComponent<Canvas>();
            c = found.Get();
        }
        if (c && c->IsActiveAndEnabled()) return Ref<Canvas>(c);
    }
    return {};
}

bool RectTransform::ScreenToLocal(Vector2 screenPoint, Vector2& local) const {
    auto canvas = GetCanvas();
    if (!canvas) return false;
    auto root = canvas->RootCanvas();
    if (!root) return false;
    Vector3 world{screenPoint.x, screenPoint.y, 0};
    if (root->GetRenderMode() != RenderMode::ScreenSpaceOverlay) {
        auto camera = root->EventCamera();
        if (!camera) return false;
        // The z component hands the camera the root canvas's plane distance, which fixes the depth
        // of the world point. An overlay skips this, its world units being pixels already.
        world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, root->PlaneDistance()});
    }
    Vector3 p = transform().InverseTransformPoint(world);
    local = {p.x, p.y};
    return true;
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint) const {
    Vector2 local;
    if (!ScreenToLocal(screenPoint, local)) return false;
    Rect r = GetRect();
    // The edges count as inside, so a point on a border shared by two elements is in both.
    return local.x >= r.x && local.x <= r.x + r.width && local.y >= r.y && local.y <= r.y + r.height;
}

Rect RectTransform::ScreenRect() const {
    auto corners = WorldCorners();
    auto canvas = GetCanvas();
    auto root = canvas ? canvas->RootCanvas() : Ref<Canvas>();
    Ref<Camera> camera;
    // When no canvas or event camera is found the camera stays empty, and the world corners are
    // used unconverted, as for an overlay.
    if (root && root->GetRenderMode() != RenderMode::ScreenSpaceOverlay) camera = root->EventCamera();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int i = 0; i < 4; ++i) {
        Vector3 p = camera ? camera->WorldToScreenPoint(corners[static_cast<size_t>(i)]) : corners[static_cast<size_t>(i)];
        // The first corner seeds the box; starting from the zeros would stretch it to the screen
        // origin.
        if (i == 0) {
            x0 = x1 = p.x;
            y0 = y1 = p.y;
        }
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
