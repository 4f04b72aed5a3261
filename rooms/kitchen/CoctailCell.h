#pragma once
#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"
#include "rooms/kitchen/TypeCocktail.h"
#include "world/Cell.h"

namespace kitchen {

// A cup place under one button of the milkshake machine, with its filling animation.
class CoctailCell : public engine::Component {
    ENGINE_REFLECT(CoctailCell);

public:
    engine::Ref<objects::Item> GetItem() const;
    engine::Ref<world::Cell> Cell() const;
    int DishesID() const { return dishesID; }
    engine::Ref<engine::Skeleton> SkeletonAnimation() const { return _skeletonAnimation; }
    kitchen::TypeCocktail TypeCocktail() const { return typeCocktail; }
    void SetDishes(int id) { dishesID = id; }
    void ClearCell();

    engine::Ref<engine::Skeleton> _skeletonAnimation;
    kitchen::TypeCocktail typeCocktail = kitchen::TypeCocktail::None;
    int dishesID = 0;
    engine::Ref<world::Cell> cell;
};

// An order cell of the milkshake machine: the flavour it wants.
class ShelfCocktailMachine : public engine::Component {
    ENGINE_REFLECT(ShelfCocktailMachine);

public:
    kitchen::TypeCocktail TypeCocktail() const { return typeCocktail; }
    int ID() const { return id; }

    kitchen::TypeCocktail typeCocktail = kitchen::TypeCocktail::None;
    int id = 0;
};

}  // namespace kitchen
