#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace objects {

class Character;

// The room's registry of characters: it gives out draw orders that no other character uses and
// makes the neighbours of a character that lands greet it.
class CharactersStack : public engine::Component {
    ENGINE_REFLECT(CharactersStack);

public:
    static constexpr float kGreetingRadius = 15.0f;

    // The registry of the current room; the next room's build replaces it.
    static engine::Ref<CharactersStack> Instance() { return s_instance; }

    // Once: becomes the instance and registers the characters on its active children.
    void InitializeInsctance();
    void AddCharacter(engine::Ref<Character> character);
    // Once: every registered character's one-time set-up, in list order.
    void Initialize();
    // The first order from layer on that no active, initialised character holds.
    int GeLayers(int layer, int step) const;
    void RemoweCharacter(engine::Ref<Character> character);
    void PlayHiAnim(engine::Ref<Character> character);
    const std::vector<engine::Ref<Character>>& Characters() const { return _characters; }

private:
    static inline engine::Ref<CharactersStack> s_instance;
    std::vector<engine::Ref<Character>> _characters;
    bool _isInitInstance = false;
    bool _isInit = false;
};

}  // namespace objects
