/*
 * Subscribes to the layer changes of the item found on or above it and gives every particle system
 * below the new layer plus one, so layer 4 becomes sorting order 5.
 */
#include "rooms/kitchen/ShineEffect.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/Reflection.h"
#include "objects/Item.h"

namespace kitchen {

ENGINE_REGISTER(ShineEffect, "Sandbox.Gameplay.Kichen.ShineEffect") {}

void ShineEffect::Start() {
    _item = object().GetComponentInParent<objects::Item>(true);
    if (_item) _item->OnChangeLayer().Add([this](int layer) { ChangeLayer(layer); }, this);
}

void ShineEffect::ChangeLayer(int layer) {
    for (auto& system : object().GetComponentsInChildren<engine::ParticleSystem>(true)) system->SetSortingOrder(layer + 1);
}

}  // namespace kitchen
