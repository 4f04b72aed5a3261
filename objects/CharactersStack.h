#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {

class Character;

// The room's registry of characters.
class CharactersStack : public engine::Component {
    ENGINE_REFLECT(CharactersStack);

public:
    static engine::Ref<CharactersStack> Instance() { return s_instance; }

    // Becomes the instance and registers the characters found under it.
    void InitializeInsctance();
    void AddCharacter(engine::Ref<Character> character);
    // Every registered character's one-time set-up.
    void Initialize();
    const std::vector<engine::Ref<Character>>& Characters() const { return _characters; }

private:
    static inline engine::Ref<CharactersStack> s_instance;
    std::vector<engine::Ref<Character>> _characters;
};

}  // namespace objects
