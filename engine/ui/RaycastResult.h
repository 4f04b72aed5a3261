#pragma once
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// One object under a pointer. Results of every raycaster are sorted together, front first:
// screen-space overlays over the world; then sorting layer and order (higher first), element
// depth within one canvas (later drawn first), distance from the camera (nearer first).
struct RaycastResult {
    Object object;
    bool screenSpace = false;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;
    float distance = 0;
    const void* group = nullptr;  // depth compares only within one group (a drawing canvas)
    std::uint32_t tieBreak = 0;   // later drawn first among equals
    Vector2 screenPosition;
    Vector3 worldPosition;

    bool IsValid() const { return object.IsAlive(); }
    // True when a lies in front of b.
    static bool InFront(const RaycastResult& a, const RaycastResult& b);
};

}  // namespace engine
