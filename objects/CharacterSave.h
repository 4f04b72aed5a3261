#pragma once
#include <map>
#include <memory>

#include "engine/core/Math.h"

namespace objects {

enum class TypeSaveStateCharacter { None = 0, Floor = 1, Cell = 2, OnSeat = 3, InShelf = 4 };

struct CharacterData {
    TypeSaveStateCharacter TypeState = TypeSaveStateCharacter::None;
    engine::Vector3 LocalPosition;
};

using CharacterTable = std::map<int, CharacterData>;

// The character records of the active save set, under "CharacterSave".
class CharacterSave {
public:
    static constexpr const char* kSaveKey = "CharacterSave";

    static std::shared_ptr<CharacterTable> CharacterDataTable();
    static CharacterData GetCharacterData(int id);
    static void SetCharacterData(int id, const CharacterData& data);
};

}  // namespace objects
