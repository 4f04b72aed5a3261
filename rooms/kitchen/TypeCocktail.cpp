/*
 * Turns a cocktail type into its fixed id word through a switch, for instance Strawberry into
 * strawberry.
 */
#include "rooms/kitchen/TypeCocktail.h"

namespace kitchen {

std::string CocktailName(TypeCocktail type) {
    switch (type) {
        case TypeCocktail::Choco: return "choco";
        case TypeCocktail::Strawberry: return "strawberry";
        case TypeCocktail::Vanilla: return "vanilla";
        default: return "";
    }
}

}  // namespace kitchen
