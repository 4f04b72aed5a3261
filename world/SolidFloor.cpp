/*
 * Counts active time and returns the floor to the pool once the lifetime is exceeded. The position
 * setters change one axis, keep the other, and take z from the configured _position.
 */
#include "world/SolidFloor.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"
#include "world/SolidFloorsController.h"

namespace world {

ENGINE_REGISTER(SolidFloor, "Sandbox.Gameplay.SolidFloor") { t.Field("_position", &SolidFloor::_position); }

void SolidFloor::UpdatePositionX(float positionX) {
    engine::Vector3 p = transform().Position();
    transform().SetPosition({positionX, p.y, _position.z});
}

void SolidFloor::UpdatePositionY(float positionY) {
    engine::Vector3 p = transform().Position();
    transform().SetPosition({p.x, positionY, _position.z});
}

void SolidFloor::Update() {
    _timer += engine::Time::DeltaTime();
    if (_timer <= kLifetime) return;
    // Restarting the count means that, with no pool present, the next attempt comes a full
    // lifetime later.
    _timer = 0;
    if (auto pool = SolidFloorsController::Instance()) pool->ReturnSolidFloor(engine::Ref<SolidFloor>(this));
}

}  // namespace world
