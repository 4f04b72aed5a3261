/*
 * Moves a cloud by its own speed each frame and sends it back once it passes _maxPositionX. The
 * position is kept in _position and written out whole, so changes made to the transform elsewhere
 * are overwritten.
 */
#include "frame/mainmenu/Cloud.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(Cloud, "WendaKolp.Structure.MainMenu.Cloud") { t.Field("_maxPositionX", &Cloud::_maxPositionX); }

void Cloud::Start() {
    _position = transform().LocalPosition();
    UpdateSpeed();
}

void Cloud::Update() {
    _position.x += _speed * engine::Time::DeltaTime();
    transform().SetLocalPosition(_position);
    if (_position.x > _maxPositionX) UpdatePosition();
}

// The new place shows from the next frame.
void Cloud::UpdatePosition() {
    // With the default limit of 33 the cloud restarts at 12 - 33 = -21.
    _position.x = 12 - _maxPositionX;
    _position.y = engine::Random::Range(kMinHeight, kMaxHeight);
    UpdateSpeed();
}

void Cloud::UpdateSpeed() { _speed = engine::Random::Range(kMinSpeed, kMaxSpeed); }

}  // namespace frame
