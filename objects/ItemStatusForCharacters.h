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
    TypeCharacter typeCharacter = TypeCharacter::Standart;
    TypePreferredItem typePreferredItem = TypePreferredItem::None;
};

// Which cast members like or dislike the item.
class ItemStatusForCharacters : public engine::Component {
    ENGINE_REFLECT(ItemStatusForCharacters);

public:
    // The first row of that cast member; None when it has none.
    TypePreferredItem GetPreferredItem(TypeCharacter typeCharacter) const;
    void UpdateStatuses(TypeCharacter typeCharacter, TypePreferredItem typePreferredItem);

    std::vector<StatusForCharacter> _statuses;
};

}  // namespace objects
