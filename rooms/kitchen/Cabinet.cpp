/*
 * Runs the cabinet's door, its cells and the special status of cell 0. A permitted click goes to
 * Toggle, which flips _isOpen at once and leaves the picture, the refill and the hiding of cells
 * to callbacks in _seq. Placement and clearing reports take a separate path to SpecialStatus.
 */
#include "rooms/kitchen/Cabinet.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"
#include "objects/props/SpecialStatus.h"
#include "rooms/kitchen/DoorFlip.h"
#include "rooms/kitchen/SpawnCell.h"
#include "rooms/kitchen/WardrobeSound.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(Cabinet, "Sandbox.Gameplay.Kichen.Cabinet") {
    t.Base<objects::props::CellProp>();
    t.Field("_collider", &Cabinet::_collider);
    t.Field("_colliderOffset", &Cabinet::_colliderOffset);
    t.Field("_colliderSize", &Cabinet::_colliderSize);
    t.Field("_colliderOffsetClosed", &Cabinet::_colliderOffsetClosed);
    t.Field("_colliderSizeClosed", &Cabinet::_colliderSizeClosed);
    t.Field("wardrobeSound", &Cabinet::wardrobeSound);
    t.Field("_door", &Cabinet::_door);
    t.Field("_spriteRenderer", &Cabinet::_spriteRenderer);
    t.Field("_dorOpen", &Cabinet::_dorOpen);
    t.Field("_dorCloset", &Cabinet::_dorCloset);
    t.Field("_timeAnim", &Cabinet::_timeAnim);
}

void Cabinet::Initialize() {
    boxCollider = _collider ? _collider : GetComponent<engine::BoxCollider>();
    // The refill comes before the hiding, as at the end of a shutting, so SpawnItem runs before
    // the cells are switched off.
    RefillOne();
    ShowCells(false);
}

void Cabinet::RefillOne() {
    // Stops at the first SpawnItem that succeeds: if cell 0 refuses and cell 1 accepts, cell 2 is
    // not tried. Cells without a SpawnCell are passed over.
    for (auto& cell : _cells)
        if (cell)
            if (auto spawn = cell->GetComponent<SpawnCell>(); spawn && spawn->SpawnItem()) return;
}

void Cabinet::ShowCells(bool show) {
    for (auto& cell : _cells)
        if (cell) cell->object().SetActive(show);
}

void Cabinet::UpdatePicture() {
    if (_spriteRenderer) _spriteRenderer->SetSprite((_isOpen ? _dorOpen : _dorCloset).Get());
}

void Cabinet::OnPointerClick(const engine::PointerEvent&) {
    if (_tapGuard.Allows()) Toggle();
}

void Cabinet::Toggle() {
    // Ends a flip still under way, so the last callback of an unfinished closing cannot hide the
    // cells of a cabinet that was just opened again.
    _seq.Kill();
    isProcessOpen = true;
    _isOpen = !_isOpen;
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    if (_isOpen) {
        if (wardrobeSound) wardrobeSound->PlayOpen();
        ShowCells(true);
        if (boxCollider) {
            boxCollider->SetOffset(_colliderOffset);
            boxCollider->SetSize(_colliderSize);
        }
        if (_door) _seq.Append(DoorScaleX(object(), _door, 0.0f, _timeAnim));
        // The picture changes while the door is at x scale 0 and has no visible width. Without a
        // door the callback still runs, so the picture follows _isOpen either way.
        _seq.AppendCallback([this] {
            UpdatePicture();
            isProcessOpen = false;
        });
        if (_door) {
            // Going on to -1 leaves the open door mirrored to the other side of its hinge; closing
            // goes back through 0 to 1.
            auto half = DoorScaleX(object(), _door, -1.0f, _timeAnim);
            // Keeps the items at their cells' zero position throughout the second half of the
            // opening.
            half.OnUpdate([this] {
                for (auto& cell : _cells)
                    if (cell) cell->UpdateItemToZeroPosition();
            });
            _seq.Append(half);
        }
        return;
    }
    if (wardrobeSound) wardrobeSound->PlayClose();
    if (boxCollider) {
        boxCollider->SetOffset(_colliderOffsetClosed);
        boxCollider->SetSize(_colliderSizeClosed);
    }
    if (_door) _seq.Append(DoorScaleX(object(), _door, 0.0f, _timeAnim));
    _seq.AppendCallback([this] { UpdatePicture(); });
    if (_door) _seq.Append(DoorScaleX(object(), _door, 1.0f, _timeAnim));
    // The cells stay active until the door has fully shut, so their contents do not vanish while
    // it is still turning.
    _seq.AppendCallback([this] {
        isProcessOpen = false;
        RefillOne();
        ShowCells(false);
    });
}

bool Cabinet::IsClothes(engine::Ref<world::Cell> cell) const {
    return cell && cell->GetItem() && cell->GetItem()->GetTypeTag() == world::TypeTag::Clothes;
}

// Clothes in cell 0 are left out. An empty cell passes this test as not clothes, and SpecialStatus
// then turns it down.
void Cabinet::SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool) {
    if (cell && cell->GetId() == 0 && !IsClothes(cell)) objects::props::SpecialStatus::OnSetObjectInCell(cell, isTrueItem);
}

void Cabinet::ClearCell(engine::Ref<world::Cell> cell) {
    if (cell && cell->GetId() == 0 && !IsClothes(cell)) objects::props::SpecialStatus::OnClearCell(cell);
}

}  // namespace kitchen
