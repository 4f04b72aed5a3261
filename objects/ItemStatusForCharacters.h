#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "objects/TypeCharacter.h"

namespace objects {

enum class TypePreferredItem { None = 0, Like = 1, Dislike = 2 };

struct StatusForCharacter {
    ENGINE_REFLECT(StatusForCharacter);

public:
    StatusForCharacter() = default;
    explicit StatusForCharacter(TypeCharacter character) : typeCharacter(character) {}
    StatusForCharacter(TypeCharacter character, TypePreferredItem preference)
        : typeCharacter(character), typePreferredItem(preference) {}

    TypeCharacter typeCharacter = TypeCharacter::Standart;
    TypePreferredItem typePreferredItem = TypePreferredItem::None;
};

// Which cast members like or dislike the item. A new table has one row a cast member, none of
// them caring; the scene sets the likes, and props that turn the item into a dish replace them.
class ItemStatusForCharacters : public engine::Component {
    ENGINE_REFLECT(ItemStatusForCharacters);

public:
    ItemStatusForCharacters();

    // The first row of that cast member; None when it has none.
    TypePreferredItem GetPreferredItem(TypeCharacter typeCharacter) const;
    // Every row of that cast member.
    void UpdateStatuses(TypeCharacter typeCharacter, TypePreferredItem typePreferredItem);
    // The given rows become the whole table.
    void UpdateStatuses(std::vector<StatusForCharacter> statusForCharacters);

    std::vector<StatusForCharacter> _statusForCharacters;
};

}  // namespace objects
