#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "world/Cell.h"

namespace objects {
class Item;
}

namespace world {

// A cell's acceptance test alone: colour, shape and tag, with no size or occupancy rule.
class PuzzleItem : public engine::Component {
    ENGINE_REFLECT(PuzzleItem);

public:
    using Color = Cell::Color;
    using Shape = Cell::Shape;
    using Tag = Cell::Tag;
    using TypeItem = Cell::TypeItem;
    using TypePosition = Cell::TypePosition;

    // Also keeps the fit of the item, which a refusal leaves at False.
    bool CheckItem(engine::Ref<objects::Item> item);
    TypeItem GetFit() const { return _typeItem; }

    Color _color;
    Shape _shape;
    Tag _tag;
    TypePosition _typePosition = TypePosition::Down;

private:
    TypeItem _typeItem = TypeItem::False;
};

}  // namespace world
