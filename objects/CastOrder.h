#pragma once
#include <array>

#include "objects/TypeCharacter.h"

namespace objects {

// The order in which an item's per-character tables list the cast.
inline constexpr std::array<TypeCharacter, 11> kCastTableOrder = {
    TypeCharacter::Wenda, TypeCharacter::Orvin, TypeCharacter::Fennet, TypeCharacter::Duko,
    TypeCharacter::Gilla, TypeCharacter::Pirra, TypeCharacter::Tuppel, TypeCharacter::Mirsel,
    TypeCharacter::Varri, TypeCharacter::Kesso, TypeCharacter::Yarlo,
};

}  // namespace objects
