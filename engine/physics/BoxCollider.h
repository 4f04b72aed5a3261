#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A box of the given size around the offset point, in the object's local units.
class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector2 Size() const { return size_; }
    void SetSize(Vector2 size);
};

}  // namespace engine
