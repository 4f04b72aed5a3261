/*
 * Lets the milkshake machine read and empty the world cell behind a cup place, and registers the
 * fields of places and order cells.
 */
#include "rooms/kitchen/CoctailCell.h"

#include "engine/scene/Reflection.h"

namespace kitchen {

ENGINE_REGISTER(CoctailCell, "Sandbox.Gameplay.Kichen.CoctailCell") {
    t.Field("_skeletonAnimation", &CoctailCell::_skeletonAnimation);
    t.Field("typeCocktail", &CoctailCell::typeCocktail);
    t.Field("dishesID", &CoctailCell::dishesID);
    t.Field("cell", &CoctailCell::cell);
}

ENGINE_REGISTER(ShelfCocktailMachine, "Sandbox.Gameplay.Kichen.ShelfCocktailMachine") {
    t.Field("typeCocktail", &ShelfCocktailMachine::typeCocktail);
    t.Field("id", &ShelfCocktailMachine::id);
}

// An authored cell wins over the one on the same object. Both may be absent, so the methods below
// test the result.
engine::Ref<world::Cell> CoctailCell::Cell() const { return cell ? cell : GetComponent<world::Cell>(); }

engine::Ref<objects::Item> CoctailCell::GetItem() const {
    auto c = Cell();
    return c ? c->GetItem() : engine::Ref<objects::Item>{};
}

void CoctailCell::ClearCell() {
    if (auto c = Cell()) c->ClearCell(engine::Ref<objects::Item>{});
}

}  // namespace kitchen
