#pragma once
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/ColorTarget.h"

namespace engine {

class Canvas;
class RectTransform;
namespace detail { struct UiPaint; }

// A drawn element of a canvas: a colour, whether touches can hit it, and a tint that
// selectables set for their pressed and disabled looks (drawn colour = colour x tint, so colour
// tweens and tints never fight). Colour and alpha tweens reach it through IColorTarget.
class Graphic : public Component, public IColorTarget {
    ENGINE_REFLECT(Graphic);

public:
    Color GetColor() const override { return color_; }
    void SetColor(Color color) override { color_ = color; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }

    Ref<RectTransform> GetRectTransform() const;
    Ref<Canvas> GetCanvas() const;

    // Whether a point of the element's own space counts as a hit (inside rect already).
    virtual bool HitTest(Vector2 /*local*/, Rect /*rect*/) const { return true; }
    // Draws the element; the canvas calls it in order.
    virtual void Paint(const detail::UiPaint& paint) = 0;

    // Paint, with a failure logged once and the element skipped until it is enabled again.
    void PaintGuarded(const detail::UiPaint& paint);

    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    // The layout root around this element rebuilds in the next pass (its preferred size changed).
    void MarkLayoutDirty();

    Color color_ = Color::White();
    bool raycastTarget_ = true;
    Color tint_ = Color::White();
    bool paintFailed_ = false;
};

}  // namespace engine
