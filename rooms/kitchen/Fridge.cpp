/*
 * Opens and shuts a fridge door as a two-part flip, swapping the picture at the moment the door is
 * edge-on. Initialize fills the spawn cells and hides all cells; a click that passes the tap guard
 * calls Toggle, which flips _isOpen at once and builds the tween sequence. Opening shows the cells
 * before the door moves, while closing hides them at the midpoint, so the contents stay visible
 * until the door covers them.
 */
#include "rooms/kitchen/Fridge.h"

#include "engine/scene/Reflection.h"
#include "engine/tween/Tweens.h"
#include "objects/Item.h"
#include "objects/props/SpecialStatus.h"
#include "rooms/kitchen/DoorFlip.h"
#include "rooms/kitchen/FridgeSounds.h"
#include "rooms/kitchen/SpawnCell.h"
#include "world/Cell.h"

namespace kitchen {

ENGINE_REGISTER(FridgeSounds, "Sandbox.Gameplay.Kichen.FridgeSounds") {
    t.Field("audioSourceStandart", &FridgeSounds::audioSourceStandart);
    t.Field("_soundOpen", &FridgeSounds::_soundOpen);
    t.Field("_soundClose", &FridgeSounds::_soundClose);
}

ENGINE_REGISTER(Fridge, "Sandbox.Gameplay.Kichen.Fridge") {
    t.Base<objects::props::CellProp>();
    t.Field("doorCels", &Fridge::doorCels);
    t.Field("spawnCels", &Fridge::spawnCels);
    t.Field("collider", &Fridge::collider);
    t.Field("colliderTrash", &Fridge::colliderTrash);
    t.Field("fridge", &Fridge::fridge);
    t.Field("_door", &Fridge::_door);
    t.Field("spriteRenderer", &Fridge::spriteRenderer);
    t.Field("dorOpen", &Fridge::dorOpen);
    t.Field("dorCloset", &Fridge::dorCloset);
    t.Field("revertItems", &Fridge::revertItems);
    t.Field("fridgeSounds", &Fridge::fridgeSounds);
    t.Field("_timeAnim", &Fridge::_timeAnim);
}

void Fridge::Initialize() {
    Refill();
    ShowCells(false);
}

// Fills only empty cells, so calling it on every opening and closing adds no second item.
void Fridge::Refill() {
    for (auto& cell : spawnCels)
        if (cell && !cell->GetItem())
            if (auto spawn = cell->GetComponent<SpawnCell>()) spawn->SpawnItem();
}

void Fridge::ShowCells(bool show) {
    for (auto* list : {&_cells, &spawnCels})
        for (auto& cell : *list) {
            if (!cell) continue;
            cell->object().SetActive(show);
            // Items get their colliders back on showing; hiding needs no counterpart, as the whole
            // cell object goes inactive.
            if (show && cell->GetItem()) cell->GetItem()->SwitchCollider(true);
        }
}

void Fridge::ZeroItems() {
    for (auto& cell : _cells)
        if (cell) cell->UpdateItemToZeroPosition();
}

// A door with a child shows that child when open and the renderer when shut. Without one, the
// renderer swaps between two sprites.
void Fridge::UpdatePicture() {
    if (_door && _door.ChildCount() > 0) {
        _door.GetChild(0).object().SetActive(_isOpen);
        if (spriteRenderer) spriteRenderer->SetEnabled(!_isOpen);
        return;
    }
    if (spriteRenderer) spriteRenderer->SetSprite((_isOpen ? dorOpen : dorCloset).Get());
}

void Fridge::OnPointerClick(const engine::PointerEvent&) {
    if (_tapGuard.Allows()) Toggle();
}

void Fridge::Toggle() {
    // A tap during a flip drops the old sequence, so its midpoint callback cannot act on the new
    // state.
    _seq.Kill();
    isProcessOpen = true;
    _isOpen = !_isOpen;
    _seq = engine::Tweens::CreateSequence();
    _seq.SetTarget(object());
    if (_isOpen) {
        if (fridgeSounds) fridgeSounds->PlayOpen();
        if (colliderTrash) colliderTrash->SetEnabled(false);
        ShowCells(true);
        Refill();
        if (collider) {
            // Widens the tap area to the left over the open door. Taking the offset as the centre,
            // x runs from about -6.68 to 1.94, against -1.95 to 1.98 when shut; the vertical
            // extent stays the same.
            collider->SetOffset({-2.369797f, -0.8127379f});
            collider->SetSize({8.629047f, 3.664524f});
        }
        if (revertItems)
            for (auto& cell : doorCels)
                if (cell && cell->GetItem()) cell->GetItem()->transform().SetLocalScale({1, 1, 1});
        if (_door) _seq.Append(DoorScaleX(object(), _door, 0.0f, _timeAnim));
        _seq.AppendCallback([this] {
            UpdatePicture();
            isProcessOpen = false;
            ZeroItems();
        });
        if (_door) {
            auto half = DoorScaleX(object(), _door, -1.0f, _timeAnim);
            // Cells can move with the door, so items are put back to their zero position on each
            // step of the second half.
            half.OnUpdate([this] { ZeroItems(); });
            _seq.Append(half);
        }
        return;
    }
    if (fridgeSounds) fridgeSounds->PlayClose();
    if (collider) {
        collider->SetOffset({0.01122046f, -0.8127379f});
        collider->SetSize({3.930093f, 3.664524f});
    }
    // The trash collider returns only if the linked door is shut too.
    if (colliderTrash && fridge && !fridge->IsOpen()) colliderTrash->SetEnabled(true);
    auto scaleTo = [this](float to) { return DoorScaleX(object(), _door, to, _timeAnim); };
    if (_door) _seq.Append(scaleTo(0.0f));
    _seq.AppendCallback([this] {
        isProcessOpen = false;
        Refill();
        ShowCells(false);
        UpdatePicture();
    });
    if (_door) _seq.Append(scaleTo(1.0f));
}

// Only the cell with id 0 gives its item a special look; the others just hold things.
void Fridge::SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool) {
    if (cell && cell->GetId() == 0) objects::props::SpecialStatus::OnSetObjectInCell(cell, isTrueItem);
}

void Fridge::ClearCell(engine::Ref<world::Cell> cell) {
    if (cell && cell->GetId() == 0) objects::props::SpecialStatus::OnClearCell(cell);
}

}  // namespace kitchen
