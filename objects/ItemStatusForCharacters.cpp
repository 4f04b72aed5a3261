/*
 * Holds a table of which characters like or dislike an item. It starts with one row per entry of
 * the cast order, but loaded data or a caller may replace it, so a character can have no row or
 * several.
 */
#include "objects/ItemStatusForCharacters.h"

#include "engine/scene/Reflection.h"
#include "objects/CastOrder.h"

namespace objects {

ENGINE_REGISTER(StatusForCharacter, "Sandbox.Gameplay.Items.StatusForCharacter") {
    t.Field("typeCharacter", &StatusForCharacter::typeCharacter);
    t.Field("typePreferredItem", &StatusForCharacter::typePreferredItem);
}

ENGINE_REGISTER(ItemStatusForCharacters, "Sandbox.Gameplay.Items.ItemStatusForCharacters") {
    t.Field("_statusForCharacters", &ItemStatusForCharacters::_statusForCharacters);
}

ItemStatusForCharacters::ItemStatusForCharacters() {
    _statusForCharacters.reserve(kCastTableOrder.size());
    for (TypeCharacter character : kCastTableOrder) _statusForCharacters.emplace_back(character);
}

// Reads the first matching row, while the single-character update writes them all, so a read after
// an update gives the new value.
TypePreferredItem ItemStatusForCharacters::GetPreferredItem(TypeCharacter typeCharacter) const {
    for (const auto& row : _statusForCharacters)
        if (row.typeCharacter == typeCharacter) return row.typePreferredItem;
    return TypePreferredItem::None;
}

// Adds no row: for a character missing from the table the call changes nothing.
void ItemStatusForCharacters::UpdateStatuses(TypeCharacter typeCharacter, TypePreferredItem typePreferredItem) {
    for (auto& row : _statusForCharacters)
        if (row.typeCharacter == typeCharacter) row.typePreferredItem = typePreferredItem;
}

// Taken by value: a caller may hand in this very table.
void ItemStatusForCharacters::UpdateStatuses(std::vector<StatusForCharacter> statusForCharacters) {
    _statusForCharacters = std::move(statusForCharacters);
}

}  // namespace objects
