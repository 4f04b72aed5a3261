/*
 * Declares a fridge door that is a cell holder and takes clicks and drags itself. Drag events feed
 * the tap guard, which OnPointerClick consults before it calls Toggle; Toggle owns _isOpen and the
 * running sequence.
 */
#pragma once
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventHandlers.h"
#include "objects/props/CellProp.h"
#include "objects/props/TapGuard.h"

namespace kitchen {

class FridgeSounds;

// One fridge door: a tap flips it open or shut; its cells show what they hold only while open
// and its spawn cells refill.
class Fridge : public objects::props::CellProp,
               public engine::IPointerClickHandler,
               public engine::IBeginDragHandler,
               public engine::IEndDragHandler {
    ENGINE_REFLECT(Fridge);

public:
    // Their items are set back to unit scale on opening, if revertItems is on.
    std::vector<engine::Ref<world::Cell>> doorCels;
    std::vector<engine::Ref<world::Cell>> spawnCels;
    engine::Ref<engine::BoxCollider> collider;
    engine::Ref<engine::Collider> colliderTrash;
    // The door that shares the trash collider with this one; it is asked whether it is open when
    // this one closes.
    engine::Ref<Fridge> fridge;
    engine::Transform _door;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    engine::AssetRef<engine::Sprite> dorOpen, dorCloset;
    bool revertItems = false;
    engine::Ref<FridgeSounds> fridgeSounds;
    // True from the tap to the midpoint of the flip, not to its end.
    bool isProcessOpen = false;
    // Seconds for half a flip: the default of 0.02 makes a full one last 0.04.
    float _timeAnim = 0.02f;
    bool _isOpen = false;
    // Killed at the start of each Toggle, so one flip runs at a time.
    engine::Sequence _seq;

    bool IsOpen() const { return _isOpen; }
    void Initialize() override;
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    void ClearCell(engine::Ref<world::Cell> cell) override;

    void OnPointerClick(const engine::PointerEvent&) override;
    void OnBeginDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(true); }
    void OnEndDrag(const engine::PointerEvent&) override { _tapGuard.SetDragging(false); }
    void Toggle();

private:
    void Refill();
    void ShowCells(bool show);
    void UpdatePicture();
    void ZeroItems();

    objects::props::TapGuard _tapGuard;
};

}  // namespace kitchen
