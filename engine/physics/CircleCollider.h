#pragma once
#include "engine/physics/Collider.h"

namespace engine {

// A circle around the offset point; the radius scales by the larger of the two axis scales.
class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(Kind::Circle) {}
    float Radius() const { return radius_; }
    void SetRadius(float radius);
};

}  // namespace engine
