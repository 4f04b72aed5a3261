/*
 * Keeps the list of characters and answers questions that concern them as a group: which draw
 * order is free and who greets whom. InitializeInsctance fills the list from the children, and
 * Initialize then sets those characters up, so it has to come second. Entries are references that
 * can go empty, which is why the loops test them before use.
 */
#include "objects/CharactersStack.h"

#include "engine/scene/Reflection.h"
#include "objects/Character.h"

namespace objects {

ENGINE_REGISTER(CharactersStack, "Sandbox.Gameplay.Characters.CharactersStack") {}

void CharactersStack::InitializeInsctance() {
    if (_isInitInstance) return;
    _isInitInstance = true;
    s_instance = engine::Ref<CharactersStack>(this);
    for (auto& character : object().GetComponentsInChildren<Character>(false))
        AddCharacter(character);
}

void CharactersStack::AddCharacter(engine::Ref<Character> character) {
    if (character) _characters.push_back(character);
}

// The flag guards the whole pass: a character added after it is not set up here.
void CharactersStack::Initialize() {
    if (_isInit) return;
    for (auto& character : _characters)
        if (character) character->InitializeCharacter();
    _isInit = true;
}

// After a clash the search restarts from the first character, since an earlier one may hold the
// new order. The first jump is step, later ones are 3: with 100 and 101 taken and step 1, 100
// becomes 101, then 104.
int CharactersStack::GeLayers(int layer, int step) const {
    bool held = true;
    while (held) {
        held = false;
        for (const auto& character : _characters) {
            if (!character || !character->object().ActiveInHierarchy() || !character->IsInitialized() || character->Layer() != layer)
                continue;
            layer += step;
            step = 3;
            held = true;
            break;
        }
    }
    return layer;
}

void CharactersStack::RemoweCharacter(engine::Ref<Character> character) { std::erase(_characters, character); }

// The greeters are collected before one of them plays. A character with nobody nearer than the
// radius does not greet alone.
void CharactersStack::PlayHiAnim(engine::Ref<Character> character) {
    if (!character) return;
    std::vector<engine::Ref<Character>> greeting{character};
    engine::Vector3 p = character->transform().Position();
    for (const auto& other : _characters) {
        if (!other || other == character || !other->object().ActiveInHierarchy() || other->IsInShelf()) continue;
        engine::Vector3 q = other->transform().Position();
        if ((q - p).Length() < kGreetingRadius) greeting.push_back(other);
    }
    if (greeting.size() < 2) return;
    for (auto& each : greeting) each->PlayHiAnim();
}

}  // namespace objects
