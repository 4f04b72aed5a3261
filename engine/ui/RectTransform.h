#pragma once
#include <array>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class LayoutGroup;
class RectMask;
namespace detail { class UiSystem; }

// The rectangle of an interface element inside its parent's rectangle. Anchors are fractions of
// the parent's rectangle; the element's size is the anchors' span plus SizeDelta; its pivot sits
// at AnchoredPosition from the anchors' reference point (the pivot-weighted point between them).
//
// The object's Transform stays the truth for placement: AnchoredPosition reads and writes its
// local position, so transform tweens and world objects under the element keep working. When the
// parent's rectangle changes size the canvas pass moves the element so its anchored position
// holds. Units are canvas units (reference pixels under a scaler).
class RectTransform : public Component {
    ENGINE_REFLECT(RectTransform);

public:
    RectTransform() = default;
    ~RectTransform() override;

    // The element's rectangle transform, none when it has none.
    static Ref<RectTransform> Of(Object object);
    static Ref<RectTransform> Of(Transform transform) { return Of(transform.object()); }

    Vector2 AnchorMin() const { return anchorMin_; }
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);
    // Corners relative to the anchors: lower left and upper right.
    Vector2 OffsetMin() const;
    Vector2 OffsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    // The rectangle in the element's own space, the pivot at the origin.
    Rect GetRect() const;
    Vector2 Size() const;
    float Width() const { return Size().x; }
    float Height() const { return Size().y; }
    // Keeps the anchors and changes SizeDelta so the size along axis becomes size.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors the element to one edge of its parent, inset from it, with a size along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);

    // World corners: bottom left, top left, top right, bottom right. Under an overlay canvas
    // the world is screen pixels.
    std::array<Vector3, 4> WorldCorners() const;
    // A screen point in the element's own space (the space of GetRect); false when no canvas
    // or camera can map it.
    bool ScreenToLocal(Vector2 screenPoint, Vector2& local) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const;
    // The element's rectangle on the screen, as an axis-aligned box in pixels.
    Rect ScreenRect() const;

    // Raised by the canvas pass when the computed size differs from the size last reported,
    // the first computation included; after a screen resize too.
    Event<>& SizeChanged() { return sizeChanged_; }
    // The canvas this element draws in (the nearest enabled one above it, itself included).
    Ref<Canvas> GetCanvas() const;

    // Whether the canvas groups above allow interaction, as of the last canvas pass.
    bool GroupsInteractable() const { return groupInteractable_; }

    void OnCreate() override;
    void OnDestroy() override;

    // Sibling parts, attached by those components when they are created.
    Canvas* CanvasPart() const { return canvas_; }
    Graphic* GraphicPart() const { return graphic_; }
    CanvasGroup* GroupPart() const { return group_; }
    RectMask* MaskPart() const { return mask_; }
    LayoutGroup* LayoutPart() const { return layout_; }
    // The first of each kind is kept; a new one replaces one that is being destroyed, so a
    // layout group can be swapped for another in one frame.
    void Attach(Canvas* c);
    void Attach(Graphic* g);
    void Attach(CanvasGroup* g);
    void Attach(RectMask* m);
    void Attach(LayoutGroup* l);
    void Detach(const void* part);

private:
    friend class detail::UiSystem;
    RectTransform* ParentRect() const;
    Vector2 ComputeReference() const;
    Vector2 Reference() const;
    void SetAuthoredAnchored(Vector2 p);
    Vector2 AuthoredAnchored() const { return AnchoredPosition(); }

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};

    // The anchor reference the local position was last reconciled with.
    mutable Vector2 lastRef_;
    mutable bool refKnown_ = false;
    bool pendingAnchored_ = false;
    Vector2 authoredAnchored_;

    // Canvas pass state.
    Vector2 reportedSize_;
    bool sizeReported_ = false;
    Vector2 layoutSize_;
    bool layoutSized_ = false;
    std::uint64_t childSignature_ = 0;
    bool groupInteractable_ = true;

    Canvas* canvas_ = nullptr;
    Graphic* graphic_ = nullptr;
    CanvasGroup* group_ = nullptr;
    RectMask* mask_ = nullptr;
    LayoutGroup* layout_ = nullptr;
    bool registered_ = false;
    ObjectId tableId_;
    Event<> sizeChanged_;
};

}  // namespace engine
