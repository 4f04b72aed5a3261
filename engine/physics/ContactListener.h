#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"

namespace engine {

// One side's view of a contact. Handles, not pointers: after a destroy the other side's
// handles read as none, but their ids still compare equal to handles kept earlier.
struct Contact {
    Ref<Collider> collider;  // this side's collider
    Ref<Collider> other;     // the other side's collider
    Object otherObject;      // the object the other collider is on
    Ref<Body> otherBody;     // the body that carries the other collider; none when static
    const std::string& OtherName() const { return otherObject.Name(); }
};

// A solid contact: at least one side is a dynamic body.
struct Collision : Contact {
    Vector2 relativeVelocity;  // this side's velocity minus the other's when it began or ended
    Vector2 point;             // a contact point in world space (enter only)
    Vector2 normal;            // from this side towards the other (enter only)
};

// Implemented by components, next to Component, that want contact events. Every such
// component on a collider's object receives them, and on the object of the body that carries
// the collider. Events are delivered after the physics step, when the world may be changed
// freely: handlers may switch body types, enable or disable colliders, re-parent, create and
// destroy objects.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTriggerEnter(const Contact& /*contact*/) {}
    virtual void OnTriggerStay(const Contact& /*contact*/) {}
    virtual void OnTriggerExit(const Contact& /*contact*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace engine
