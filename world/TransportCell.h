#pragma once
#include "engine/scene/Reflect.h"
#include "world/Cell.h"

namespace world {

// The seat of a placed vehicle: it takes what any cell takes, but never another shelf vehicle.
class TransportCell : public Cell {
    ENGINE_REFLECT(TransportCell);

public:
    bool CheckItem(engine::Ref<objects::Item> item) override;
};

}  // namespace world
