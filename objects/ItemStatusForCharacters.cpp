#include "objects/ItemStatusForCharacters.h"

#include "engine/scene/Reflection.h"

namespace objects {

ENGINE_REGISTER(StatusForCharacter, "Sandbox.Gameplay.Items.StatusForCharacter") {
    t.Field("typeCharacter", &StatusForCharacter::typeCharacter);
    t.Field("typePreferredItem", &StatusForCharacter::typePreferredItem);
}

ENGINE_REGISTER(ItemStatusForCharacters, "Sandbox.Gameplay.Items.ItemStatusForCharacters") {
    t.Field("_statuses", &ItemStatusForCharacters::_statuses);
}

TypePreferredItem ItemStatusForCharacters::GetPreferredItem(TypeCharacter typeCharacter) const {
    for (const auto& row : _statuses)
        if (row.typeCharacter == typeCharacter) return row.typePreferredItem;
    return TypePreferredItem::None;
}

void ItemStatusForCharacters::UpdateStatuses(TypeCharacter typeCharacter, TypePreferredItem typePreferredItem) {
    for (auto& row : _statuses)
        if (row.typeCharacter == typeCharacter) row.typePreferredItem = typePreferredItem;
}

}  // namespace objects
