/*
 * Runs an item through colour, shape and tag checks that share one fit value, and stores that
 * value only on acceptance.
 */
#include "world/PuzzleItem.h"

#include "engine/scene/Reflection.h"
#include "objects/Item.h"

namespace world {

ENGINE_REGISTER(PuzzleItem, "Sandbox.Gameplay.PuzzleItem") {
    t.Field("_color", &PuzzleItem::_color);
    t.Field("_shape", &PuzzleItem::_shape);
    t.Field("_tag", &PuzzleItem::_tag);
    t.Field("_typePosition", &PuzzleItem::_typePosition);
}

bool PuzzleItem::CheckItem(engine::Ref<objects::Item> item) {
    // Cleared first, so a null or refused item cannot leave the previous item's fit behind.
    _typeItem = TypeItem::False;
    if (!item) return false;
    TypeItem fit = TypeItem::Perfect;
    // The checks stop at the first refusal; an item with several tags is passed whole instead of
    // by its single tag.
    bool accepted = _color.Check(fit, item->GetTypeColor()) && _shape.Check(fit, item->GetTypeShape()) &&
                    (item->IsHaveLotTags() ? _tag.Check(fit, *item) : _tag.Check(fit, item->GetTypeTag()));
    if (accepted) _typeItem = fit;
    return accepted;
}

}  // namespace world
