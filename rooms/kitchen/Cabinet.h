/*
 * Adds a click-driven door to the cell reports of CellProp. The drag handlers feed _tapGuard,
 * which decides whether a click reaches Toggle; Toggle then drives the door, collider, sound and
 * cells, with _seq holding the timed part.
 */
#pragma once
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "objects/props/CellProp.h"
#include "objects/props/TapGuard.h"

namespace kitchen {

class WardrobeSound;

// The kitchen cabinet: a flipping door over cells that show what they hold only while open;
// one empty spawn cell refills at set-up and at every shutting.
class Cabinet : public objects::props::CellProp,
                public engine::IPointerClickHandler,
                public engine::IBeginDragHandler,
                public engine::IEndDragHandler {
    ENGINE_REFLECT(Cabinet);

public:
    engine::Ref<engine::BoxCollider> _collider;
    // The first pair applies from the start of an opening, the Closed pair from the start of a
    // shutting; Initialize sets neither.
    engine::Vector2 _colliderOffset, _colliderSize, _colliderOffsetClosed, _colliderSizeClosed;
    engine::Ref<WardrobeSound> wardrobeSound;
    engine::Transform _door;
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    engine::AssetRef<engine::Sprite> _dorOpen, _dorCloset;
    // Raised by Toggle; drops at mid-flip when opening but at the very end when closing. Toggle
    // does not test it.
    bool isProcessOpen = false;
    // Length of one half of the flip, so a whole flip takes twice this.
    float _timeAnim = 0.02f;
    bool _isOpen = false;
    engine::Sequence _seq;
    // The collider Toggle resizes: _collider, or the object's own when that is none.
    engine::Ref<engine::BoxCollider> boxCollider;

    engine::Ref<world::Cell> GetCell() const { return EventObject::GetCell(0); }
    bool IsOpen() const { return _isOpen; }
    void Initialize() override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    void ClearCell(engine::Ref<world::Cell> cell) override;

    void OnPointerClick(const engine::PointerEvent&) override;
    void OnBeginDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(true); }
    void OnEndDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(false); }
    void Toggle();

private:
    void RefillOne();
    void ShowCells(bool show);
    void UpdatePicture();
    bool IsClothes(engine::Ref<world::Cell> cell) const;

    objects::props::TapGuard _tapGuard;
};

}  // namespace kitchen
