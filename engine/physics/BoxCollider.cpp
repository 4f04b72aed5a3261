/*
 * Stores the box size and reports every call through ShapeChanged, even when the size is the same.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(Vector2 size) {
    size_ = size;
    ShapeChanged();
}

}  // namespace engine
