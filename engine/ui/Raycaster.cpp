/*
 * Orders pointer hits front first, and keeps a raycaster listed with the UI system only while it
 * is enabled.
 */
#include "engine/ui/Raycaster.h"

#include "engine/ui/UiSystem.h"

namespace engine {

bool RaycastResult::InFront(const RaycastResult& a, const RaycastResult& b) {
    if (a.screenSpace != b.screenSpace) return a.screenSpace;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depths from different groups cannot be compared, so such hits go on to distance and then
    // tieBreak.
    if (a.group == b.group && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.tieBreak > b.tieBreak;
}

void BaseRaycaster::OnEnable() { detail::UiSystem::Get().AddRaycaster(this); }
void BaseRaycaster::OnDisable() { detail::UiSystem::Get().RemoveRaycaster(this); }

}  // namespace engine
