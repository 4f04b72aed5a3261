#pragma once
#include "engine/scene/Reflect.h"
#include "objects/props/CellProp.h"

namespace kitchen {

// A towel hanger: whatever special item hangs on it takes its hanging look.
class Hanger : public objects::props::CellProp {
    ENGINE_REFLECT(Hanger);

public:
    void SetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem, bool isStart) override;
    void ClearCell(engine::Ref<world::Cell> cell) override;
};

// A plain kitchen shelf: its cells hold things and nothing more.
class ShelfKichen : public objects::props::CellProp {
    ENGINE_REFLECT(ShelfKichen);
};

}  // namespace kitchen
