#pragma once
#include "engine/core/Component.h"

namespace world {
class Cell;
}

namespace objects::props {

// A special item in a prop's special cell takes its special look on a right placement and gives
// it up when the cell is cleared (the cell still names the leaving item then).
class SpecialStatus {
public:
    // True when the cell's item is special and took its look.
    static bool OnSetObjectInCell(engine::Ref<world::Cell> cell, bool isTrueItem);
    static bool OnClearCell(engine::Ref<world::Cell> cell);
};

}  // namespace objects::props
