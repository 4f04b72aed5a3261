#pragma once
#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/CharacterDrag.h"

namespace world {
class Level;
}

namespace objects {

// A cast member in a room: the part the room build and the room's leaving call.
class Character : public CharacterDrag {
    ENGINE_REFLECT(Character);

public:
    int IdForSave = 0;
    bool IsShelfCharacter = true;
    // An item template the character wears from the start; unset for none.
    engine::TemplateRef DefaultHat;

    void InitializeClothes(engine::Ref<world::Level> level);
    void InitializeCharacter();
    void InitializeCharacterSave(int id, engine::Ref<world::Level> level);
    // Plays the goodbye when the main camera sees the character; whether it played.
    bool PlayByeAnim();
};

}  // namespace objects
