#pragma once

namespace shelf {

// The shelf tab an object belongs to.
enum class ShelfItemType { Character = 0, Clothes = 1, Transport = 2, Item = 3 };

}  // namespace shelf
