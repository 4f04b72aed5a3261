#pragma once
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class RectTransform;

enum class MovementType {
    Unrestricted,  // the content moves anywhere
    Elastic,       // it can be pulled past the edges and springs back
    Clamped,       // it stops at the edges
};

// A content rectangle dragged inside a viewport (its own rectangle unless set), horizontally,
// vertically or both. Released, it glides on with inertia, slowing by the deceleration rate
// (the share of speed kept after one second), and in elastic mode springs back inside the
// viewport over the elasticity time. Positions are the content's anchored position; the
// normalized position runs 0..1 across the scrollable range (0 left and bottom). The
// value-changed event reports the normalized position whenever the content, its size or the
// viewport changed in a frame.
class ScrollView : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
    ENGINE_REFLECT(ScrollView);

public:
    Ref<RectTransform> Content() const { return content_; }
    void SetContent(Ref<RectTransform> content);
    Ref<RectTransform> Viewport() const { return viewport_; }
    void SetViewport(Ref<RectTransform> viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    void SetHorizontal(bool on) { horizontal_ = on; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    MovementType Movement() const { return movement_; }
    void SetMovement(MovementType type) { movement_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool on) { inertia_ = on; }
    float DecelerationRate() const { return deceleration_; }
    void SetDecelerationRate(float rate) { deceleration_ = rate; }

    // Canvas units per second.
    Vector2 Velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    Vector2 NormalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);

    Event<Vector2>& OnValueChanged() { return onValueChanged_; }

    void OnInitializePotentialDrag(const PointerEvent& e) override;
    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;

    void OnCreate() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vector2 min, max;
        Vector2 Size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    RectTransform* ViewRect() const;
    void UpdateBounds(Box& view, Box& content) const;
    Vector2 CalculateOffset(const Box& view, const Box& content, Vector2 delta) const;
    void SetContentAnchoredPosition(Vector2 position);
    void SetNormalized(int axis, float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_ = 0.135f;

    Vector2 velocity_;
    bool dragging_ = false;
    Vector2 pointerStart_;
    Vector2 contentStart_;
    Vector2 prevPosition_;
    Box prevView_, prevContent_;
    bool hasPrev_ = false;
    Event<Vector2> onValueChanged_;
};

}  // namespace engine
