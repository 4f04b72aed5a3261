#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace world {
class Level;
}

namespace objects {

class Character;

// The pupils of a character: they turn toward the nearest moving object of the room.
class CharacterEyes : public engine::Component {
    ENGINE_REFLECT(CharacterEyes);

public:
    bool IsActive = true;

    void Start() override;
    void Update() override;

    engine::Ref<Character> _character;
    engine::Transform _pupils;

private:
    engine::Vector3 _startPupilsPosition{0, 0, 0};
    engine::Ref<world::Level> _level;
};

}  // namespace objects
