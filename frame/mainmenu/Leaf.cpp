/*
 * Moves one leaf and holds its motion values. Initialize must come first, since SetSprite and the
 * sorting order are skipped without a renderer. SetParameters then starts each new fall.
 */
#include "frame/mainmenu/Leaf.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(Leaf, "WendaKolp.Structure.MainMenu.Leaf") {}

void Leaf::Initialize() {
    _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    if (!_spriteRenderer) _spriteRenderer = object().AddComponent<engine::SpriteRenderer>();
}

void Leaf::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (auto* renderer = _spriteRenderer.Get()) renderer->SetSprite(std::move(sprite));
}

void Leaf::SetParameters(float fallSpeed, float swayAmount, float swayFrequency, float startX, int sortingOrder) {
    _fallSpeed = fallSpeed;
    _swayAmount = swayAmount;
    _swayFrequency = swayFrequency;
    _startX = startX;
    if (auto* renderer = _spriteRenderer.Get()) renderer->SetSortingOrder(sortingOrder);
    // Restarts the sway at sin 0, so a reused leaf begins exactly at _startX.
    _time = 0;
}

void Leaf::Animate() {
    float dt = engine::Time::DeltaTime();
    _time += dt;
    engine::Vector3 p = transform().LocalPosition();
    // x is computed afresh from _startX, so the sway cannot drift, while y builds up frame by
    // frame. With _startX 2, amount 0.5 and frequency 1, x peaks at 2.5 after about 1.57 seconds.
    transform().SetLocalPosition({_startX + _swayAmount * std::sin(_time * _swayFrequency), p.y - _fallSpeed * dt, p.z});
}

}  // namespace frame
