/*
 * Finds the special part of the item a cell holds and switches its status, answering false when
 * there was nothing to switch.
 */
#include "objects/props/SpecialStatus.h"

#include "objects/Item.h"
#include "objects/SpecialItem.h"
#include "world/Cell.h"

namespace objects::props {

bool SpecialStatus::OnSetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem) {
    if (!isTrueItem || !cell || !cell->GetItem()) return false;
    engine::Ref<SpecialItem> special;
    if (!TryGetSpetialItem(*cell->GetItem(), special)) return false;
    special->SetSpecialStatus(cell);
    return true;
}

// Takes no isTrueItem, so a special item that was placed wrongly also gets SetStandartStatus when
// it leaves.
bool SpecialStatus::OnClearCell(engine::Ref<world::Cell> cell) {
    if (!cell || !cell->GetItem()) return false;
    engine::Ref<SpecialItem> special;
    if (!TryGetSpetialItem(*cell->GetItem(), special)) return false;
    special->SetStandartStatus(cell);
    return true;
}

}  // namespace objects::props
