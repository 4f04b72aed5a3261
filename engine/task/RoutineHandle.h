#pragma once
#include <cstdint>

namespace engine {

// Names one started routine. Generation-checked: a finished or stopped routine's handle never
// names a later one.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
