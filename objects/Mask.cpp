/*
 * Gives a mask's fitting point and passes draw orders to its sprite.
 */
#include "objects/Mask.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(Mask, "Sandbox.Gameplay.Items.Mask") { t.Field("_pointForMask", &Mask::_pointForMask); }

engine::Vector2 Mask::GetPointForMask() const {
    if (!_pointForMask) return {0, 0};
    engine::Vector3 p = _pointForMask.LocalPosition();
    return {p.x, p.y};
}

void Mask::ChangeLayer(int layer) {
    // Looked up on first use and then kept; while none is found, each call looks again.
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (_spriteRenderer) _spriteRenderer->SetSortingOrder(layer);
}

}  // namespace objects
