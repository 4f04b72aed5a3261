#pragma once
#include <string_view>

namespace objects {

// The cast. The names of 0 to 6 are also folder names of the skin textures.
enum class TypeCharacter {
    Standart = 0,
    Duko = 1,
    Gilla = 2,
    Pirra = 3,
    Mirsel = 4,
    Varri = 5,
    Yarlo = 6,
    Wenda = 7,
    Orvin = 8,
    Fennet = 9,
    Tuppel = 10,
    Kesso = 11,
};

std::string_view TypeCharacterName(TypeCharacter type);

// Hands of a character; None is "no hand".
enum class TypeArm { None = 0, Left = 1, Right = 2 };

}  // namespace objects
