/*
 * Turns drags, inertia and spring-back into changes of the content's anchored position. The drag
 * handlers move the content while a drag is on; LateUpdate moves it otherwise, samples the drag's
 * speed for the later glide, and raises the value event when bounds or position differ from those
 * last recorded. Both paths measure view and content in the viewport's space with UpdateBounds,
 * then ask CalculateOffset how far a move breaks the limits. A drag has to pass OnBeginDrag first,
 * since OnDrag works from the start points recorded there.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER(ScrollView, "Engine.UI.ScrollView") {
    t.Field("content", &ScrollView::content_);
    t.Field("viewport", &ScrollView::viewport_);
    t.Field("horizontal", &ScrollView::horizontal_);
    t.Field("vertical", &ScrollView::vertical_);
    t.Field("movementType", &ScrollView::movement_);
    t.Field("elasticity", &ScrollView::elasticity_);
    t.Field("inertia", &ScrollView::inertia_);
    t.Field("decelerationRate", &ScrollView::deceleration_);
}

namespace {

// The give past an edge, which grows ever more slowly and levels off towards viewSize. For a view
// of 100, an overstretch of 100 gives (1 - 1 / 1.55) * 100, about 35.5. The sign follows
// overStretching.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * math::Sign(overStretching);
}

float AxisOf(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
void SetAxis(Vector2& v, int axis, float value) { (axis == 0 ? v.x : v.y) = value; }

}  // namespace

void ScrollView::OnCreate() {
    if (!viewport_) viewport_ = RectTransform::Of(object());
}

void ScrollView::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollView::SetContent(Ref<RectTransform> content) {
    content_ = content;
    // The recorded bounds belong to the old content, so the next LateUpdate only takes a new
    // baseline and raises no event.
    hasPrev_ = false;
}

RectTransform* ScrollView::ViewRect() const {
    if (auto* v = viewport_.Get()) return v;
    return RectTransform::Of(object()).Get();
}

void ScrollView::UpdateBounds(Box& view, Box& content) const {
    RectTransform* v = ViewRect();
    RectTransform* c = content_.Get();
    view = {};
    content = {};
    if (!v) return;
    Rect vr = v->GetRect();
    view = {{vr.x, vr.y}, {vr.x + vr.width, vr.y + vr.height}};
    if (!c) return;
    // The content's corners in the viewport's space.
    auto corners = c->WorldCorners();
    Transform vt = v->transform();
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    // The box starts inside out, so the first corner sets both ends.
    Vector2 hi{-lo.x, -lo.y};
    for (auto& w : corners) {
        Vector3 p = vt.InverseTransformPoint(w);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    content = {lo, hi};
    // Content smaller than the view sits in it by its pivot.
    Vector2 size = content.Size(), centre = (content.min + content.max) * 0.5f;
    Vector2 pivot = c->Pivot();
    Vector2 excess = view.Size() - size;
    // Small content is treated as if it were as large as the view, which lets the same edge tests
    // align it. With a view of 100, content at 0..60 and pivot 0, the excess is 40, the centre
    // moves from 30 to 50, and the box becomes 0..100: the left edge stays where it was.
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = view.Size().x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = view.Size().y;
    }
    content = {centre - size * 0.5f, centre + size * 0.5f};
}

Vector2 ScrollView::CalculateOffset(const Box& view, const Box& content, Vector2 delta) const {
    Vector2 offset;
    if (movement_ == MovementType::Unrestricted) return offset;
    // The result is the correction to add after a move by delta. With a view of 0..100 and content
    // at 0..300, a delta of 20 puts the minimum at 20, so the offset is -20.
    Vector2 min = content.min + delta, max = content.max + delta;
    if (horizontal_) {
        if (min.x > view.min.x) offset.x = view.min.x - min.x;
        else if (max.x < view.max.x) offset.x = view.max.x - max.x;
    }
    if (vertical_) {
        if (max.y < view.max.y) offset.y = view.max.y - max.y;
        else if (min.y > view.min.y) offset.y = view.min.y - min.y;
    }
    return offset;
}

void ScrollView::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Vector2 now = c->AnchoredPosition();
    // A locked axis keeps its present value, so callers may compute both axes freely.
    if (!horizontal_) position.x = now.x;
    if (!vertical_) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

// Stops a running glide even if no drag follows.
void ScrollView::OnInitializePotentialDrag(const PointerEvent&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    RectTransform* v = ViewRect();
    RectTransform* c = content_.Get();
    if (!IsActiveAndEnabled() || !v || !c) return;
    Vector2 local;
    // If the point cannot be mapped, dragging_ is not set and OnDrag ignores the moves that
    // follow.
    if (!v->ScreenToLocal(e.position, local)) return;
    pointerStart_ = local;
    contentStart_ = c->AnchoredPosition();
    dragging_ = true;
}

void ScrollView::OnDrag(const PointerEvent& e) {
    if (!dragging_ || !IsActiveAndEnabled()) return;
    RectTransform* v = ViewRect();
    RectTransform* c = content_.Get();
    if (!v || !c) return;
    Vector2 local;
    if (!v->ScreenToLocal(e.position, local)) return;
    Box view, content;
    UpdateBounds(view, content);
    // Measured from the start of the drag, not from the last event, so errors do not add up and
    // the content meets the pointer again after being held back at an edge.
    Vector2 position = contentStart_ + (local - pointerStart_);
    Vector2 offset = CalculateOffset(view, content, position - c->AnchoredPosition());
    position += offset;
    if (movement_ == MovementType::Elastic) {
        // The position is already back at the edge, and offset points inwards, so subtracting lets
        // the content out again by the damped amount. An offset of -100 in a view of 100 leaves it
        // about 35.5 past the edge.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.Size().x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::LateUpdate() {
    RectTransform* c = content_.Get();
    if (!c) return;
    float dt = Time::UnscaledDeltaTime();
    Box view, content;
    UpdateBounds(view, content);
    Vector2 offset = CalculateOffset(view, content, {});
    if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{}) && dt > 0) {
        Vector2 position = c->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float off = AxisOf(offset, axis);
            // Out of bounds, the spring takes the place of inertia on this axis; the other axis
            // may still glide.
            if (movement_ == MovementType::Elastic && off != 0) {
                float speed = AxisOf(velocity_, axis);
                float p = AxisOf(position, axis);
                // The floor keeps the smoothing time positive when elasticity_ is zero or
                // negative.
                float smooth = std::max(elasticity_, 1e-4f);
                SetAxis(position, axis, math::SmoothDamp(p, p + off, speed, smooth, std::numeric_limits<float>::infinity(), dt));
                if (std::fabs(speed) < 1) speed = 0;
                SetAxis(velocity_, axis, speed);
            } else if (inertia_) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, a
                // speed of 1000 falls to 135 after one second. The cut below 1 is what brings the
                // glide to rest.
                float speed = AxisOf(velocity_, axis) * std::pow(deceleration_, dt);
                if (std::fabs(speed) < 1) speed = 0;
                SetAxis(velocity_, axis, speed);
                SetAxis(position, axis, AxisOf(position, axis) + speed * dt);
            } else {
                SetAxis(velocity_, axis, 0);
            }
        }
        if (movement_ == MovementType::Clamped) {
            Vector2 o = CalculateOffset(view, content, position - c->AnchoredPosition());
            position += o;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia_ && dt > 0) {
        // prevPosition_ still holds the last recorded position here. Blending by dt * 10 smooths
        // out jerky frames: at a dt of 0.02, velocity_ moves a fifth of the way to the fresh
        // speed.
        Vector2 fresh = (c->AnchoredPosition() - prevPosition_) / dt;
        velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
    }
    // Measured again because the content may just have moved.
    UpdateBounds(view, content);
    Vector2 now = c->AnchoredPosition();
    if (!hasPrev_ || view != prevView_ || content != prevContent_ || now != prevPosition_) {
        bool report = hasPrev_;
        // Stored before the event is raised, so a listener that moves the content is noticed on
        // the next pass.
        prevView_ = view;
        prevContent_ = content;
        prevPosition_ = now;
        hasPrev_ = true;
        if (report) onValueChanged_.Invoke(NormalizedPosition());
    }
}

Vector2 ScrollView::NormalizedPosition() const {
    Box view, content;
    UpdateBounds(view, content);
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float cs = AxisOf(content.Size(), axis), vs = AxisOf(view.Size(), axis);
        float vmin = AxisOf(view.min, axis), cmin = AxisOf(content.min, axis);
        // With nothing to scroll, the division below could be by zero, so the answer is just one
        // end or the other.
        if (cs <= vs || math::Approximately(cs, vs)) SetAxis(out, axis, vmin > cmin ? 1.0f : 0.0f);
        else SetAxis(out, axis, (vmin - cmin) / (cs - vs));
    }
    return out;
}

void ScrollView::SetNormalized(int axis, float value) {
    RectTransform* c = content_.Get();
    if (!c) return;
    Box view, content;
    UpdateBounds(view, content);
    float hidden = AxisOf(content.Size(), axis) - AxisOf(view.Size(), axis);
    // The inverse of NormalizedPosition: 0.25 with 200 hidden puts the content's minimum 50 below
    // the view's.
    float targetMin = AxisOf(view.min, axis) - value * hidden;
    float shift = targetMin - AxisOf(content.min, axis);
    if (std::fabs(shift) < 0.01f) return;
    Vector2 p = c->AnchoredPosition();
    SetAxis(p, axis, AxisOf(p, axis) + shift);
    // Set directly on the content, so code can also position an axis that is locked for dragging.
    c->SetAnchoredPosition(p);
    // Only this axis stops, so that a glide does not carry the content away from the requested
    // place.
    velocity_ = axis == 0 ? Vector2{0, velocity_.y} : Vector2{velocity_.x, 0};
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

void ScrollView::SetHorizontalNormalizedPosition(float x) { SetNormalized(0, x); }
void ScrollView::SetVerticalNormalizedPosition(float y) { SetNormalized(1, y); }

}  // namespace engine
