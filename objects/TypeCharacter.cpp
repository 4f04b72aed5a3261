/*
 * Turns a cast value into its name by using the value as a table index, so the table must keep the
 * enum's order.
 */
#include "objects/TypeCharacter.h"

#include <array>

namespace objects {

std::string_view TypeCharacterName(TypeCharacter type) {
    static constexpr std::array<std::string_view, 12> kNames = {"Standart", "Duko",  "Gilla",  "Pirra",
                                                                "Mirsel",   "Varri", "Yarlo",  "Wenda",
                                                                "Orvin",    "Fennet", "Tuppel", "Kesso"};
    // A negative value becomes a huge index here, so the one upper check covers it too.
    auto index = static_cast<size_t>(type);
    return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace objects
