#pragma once

namespace objects {

// A two-state look of an item (a dish: food inside or empty, dirty or clean).
enum class TypeSpetialItemStatus { Standart = 0, Spetial = 1 };

}  // namespace objects
