#pragma once

namespace objects {

// The motion state of an item: Static (static body, trigger), Drag (kinematic body, trigger),
// Dinamic (dynamic body, solid collider).
enum class TypeObjectStatus { Static = 0, Drag = 1, Dinamic = 2 };

// The side of a throw-out.
enum class TypeForceDirection { Random = 0, Left = 1, Right = 2 };

}  // namespace objects
