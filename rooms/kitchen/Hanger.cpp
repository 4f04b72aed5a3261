/*
 * Passes items placed on or taken off a hanger to SpecialStatus, which handles their look; unlike
 * the fridge, it does so for every cell. The shelf only registers and adds no behaviour of its
 * own.
 */
#include "rooms/kitchen/Hanger.h"

#include "engine/scene/Reflection.h"
#include "objects/props/SpecialStatus.h"

namespace kitchen {

ENGINE_REGISTER(Hanger, "Sandbox.Gameplay.Kichen.Hanger") { t.Base<objects::props::CellProp>(); }
ENGINE_REGISTER(ShelfKichen, "Sandbox.Gameplay.Kichen.ShelfKichen") { t.Base<objects::props::CellProp>(); }

void Hanger::SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool) {
    objects::props::SpecialStatus::OnSetObjectInCell(cell, isTrueItem);
}

void Hanger::ClearCell(engine::Ref<world::Cell> cell) { objects::props::SpecialStatus::OnClearCell(cell); }

}  // namespace kitchen
