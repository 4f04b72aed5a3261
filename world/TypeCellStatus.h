#pragma once

namespace world {

// What a cell reports to its prop. The numbers are stored in scene data.
enum class TypeCellStatus { Empty = 0, FilledFalse = 1, FilledTrue = 2 };

}  // namespace world
