#pragma once
#include <vector>

#include "engine/scene/Reflect.h"
#include "engine/scene/TemplateRef.h"
#include "objects/CharacterDrag.h"

namespace world {
class Level;
}

namespace objects {

class Item;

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

    // An item hovers over the character, or left it.
    void SetInArea(engine::Ref<Item> item);
    void RemoveFromArea(engine::Ref<Item> item);
    // The character takes the item into a hand; GetItem lets go of it again.
    void SetItem(engine::Ref<Item> item, bool isStart);
    void GetItem(engine::Ref<Item> item);
    bool HasItem(engine::Ref<Item> item) const;
    bool IsFall() const { return _isFall; }

protected:
    bool _isFall = false;

private:
    std::vector<engine::Ref<Item>> _inArea;
    std::vector<engine::Ref<Item>> _arms;
};

}  // namespace objects
