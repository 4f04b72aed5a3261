#pragma once

namespace world {

// Which way a prop faces or opens.
enum class TypeSide { Left = 0, Right = 1 };

}  // namespace world
