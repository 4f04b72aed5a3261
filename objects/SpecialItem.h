#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {
class Cell;
}

namespace objects {

class Item;

// An item that changes its look or behaviour while a prop's special cell holds it: the prop
// calls SetSpecialStatus when the item is placed there and SetStandartStatus when it leaves.
class SpecialItem : public engine::Component {
    ENGINE_REFLECT(SpecialItem);

public:
    virtual void SetSpecialStatus(engine::Ref<world::Cell> cell) = 0;
    // cell may be none.
    virtual void SetStandartStatus(engine::Ref<world::Cell> cell) = 0;
};

// The item's special part and whether it has one.
bool TryGetSpetialItem(const Item& item, engine::Ref<SpecialItem>& specialItem);

}  // namespace objects
