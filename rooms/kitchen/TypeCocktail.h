#pragma once
#include <string>

namespace kitchen {

// A cup's content; stored in scene data by number.
enum class TypeCocktail { None = 0, Choco = 1, Strawberry = 2, Vanilla = 3 };

// Lower-case name used in the ids of full cups; empty for None and unknown values.
std::string CocktailName(TypeCocktail type);

}  // namespace kitchen
