#pragma once
#include <climits>
#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"

namespace world {
class Level;
}

namespace objects {

class Character;

enum class TypeSaveStateCharacter { None = 0, Floor = 1, Cell = 2, OnSeat = 3, InShelf = 4 };

// Where a character was last settled. INT_MAX in an id field means none; a writer changes only
// its own fields and the state.
struct CharacterData {
    TypeSaveStateCharacter TypeState = TypeSaveStateCharacter::None;
    engine::Vector3 LocalPosition{0, 0, 0};
    int IdSeat = INT_MAX;
    float OffsetX = 0;
    int IdCell = INT_MAX;
};

using CharacterTable = std::map<int, CharacterData>;

// Writes one character's record in the active save set, under "CharacterSave", whenever it
// settles, and puts it back from that record when the room is built. Nothing is written until
// the room has given the character its save identifier.
class CharacterSave : public engine::Component {
    ENGINE_REFLECT(CharacterSave);

public:
    static constexpr const char* kSaveKey = "CharacterSave";

    // The table of the active set, created empty on first use.
    static std::shared_ptr<CharacterTable> CharacterDataTable();
    // The record of a save identifier; a blank record when there is none.
    static CharacterData GetCharacterData(int id);
    static void SetCharacterData(int id, const CharacterData& data);

    // This character's record, added with the defaults when missing. Edited in place.
    CharacterData& GetCharacterData();
    void Initialize(int id, engine::Ref<Character> character, engine::Ref<world::Level> level);
    bool IsInit() const { return _isInit; }
    int Id() const { return _id; }

    void SaveLocalPosition();
    void SaveSeat(int id, float offsetX);
    void SaveCell(int cellId);
    void SaveInShelf();

private:
    void Restore(engine::Ref<Character> character, engine::Ref<world::Level> level);

    int _id = 0;
    bool _isInit = false;
};

}  // namespace objects
