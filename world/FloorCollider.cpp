/*
 * Derives a height band from the object's position and box collider, and uses it to choose landing
 * heights and to decide whether a point is close enough to sit down. Measuring happens on first
 * use and is then cached.
 */
#include "world/FloorCollider.h"

#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"

namespace world {

ENGINE_REGISTER(FloorCollider, "Sandbox.Gameplay.FloorCollider") { t.Field("_isSitting", &FloorCollider::_isSitting); }

void FloorCollider::Start() {
    // Drops a measurement made before the start, so the band is taken afresh.
    _measured = false;
    Measure();
}

void FloorCollider::Measure() const {
    if (_measured) return;
    _measured = true;
    _collider = GetComponent<engine::BoxCollider>();
    float y = transform().Position().y;
    // Without a collider the band shrinks to the object's own height.
    float half = _collider ? _collider->Size().y * 0.5f : 0.0f;
    _maxHeigth = y + half;
    _minHeigth = y - half;
}

float FloorCollider::GetPositionY(float positionY) const {
    Measure();
    if (positionY >= _minHeigth && positionY <= _maxHeigth) return positionY;
    return engine::Random::Range(_minHeigth, _maxHeigth);
}

bool FloorCollider::CanSitDown(engine::Vector2 position) const {
    Measure();
    if (!_collider) return false;
    engine::Vector3 p = transform().Position();
    engine::Vector2 size = _collider->Size();
    bool inX = position.x >= p.x - size.x * 0.5f && position.x <= p.x + size.x * 0.5f;
    // The window reaches further down than up: a centre at 0 and a height of 2 accept y from -2.5
    // to 0.5.
    bool inY = position.y >= p.y - size.y * 0.5f - 1.5f && position.y <= p.y + size.y * 0.5f - 0.5f;
    return inX && inY;
}

}  // namespace world
