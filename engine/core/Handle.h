#pragma once
#include <cstdint>
#include <functional>

namespace engine {

// Index plus generation. Generation 0 is none; a slot's generation grows every time it is
// freed, so a stale id never reads as a newer occupant.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

struct ComponentId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool IsNone() const { return generation == 0; }
    constexpr bool operator==(const ComponentId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(const engine::ObjectId& id) const noexcept {
        return (static_cast<size_t>(id.generation) << 32) ^ id.index;
    }
};
template <>
struct std::hash<engine::ComponentId> {
    size_t operator()(const engine::ComponentId& id) const noexcept {
        return (static_cast<size_t>(id.generation) << 32) ^ id.index;
    }
};
