// Colliders authored in scenes and templates: a shape that receives pointer events (through
// a physics raycaster) or bounds a trigger is placed with its object like any other part.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/scene/Reflection.h"

namespace engine {
namespace {

[[maybe_unused]] const bool kRegistered = [] {
    bool collider = detail::RegisterType<Collider>("Engine.Collider", [](TypeBuilder<Collider>& t) {
        t.Property("isTrigger", &Collider::IsTrigger, &Collider::SetTrigger);
        t.Property("offset", &Collider::Offset, &Collider::SetOffset);
    });
    bool box = detail::RegisterType<BoxCollider>("Engine.BoxCollider", [](TypeBuilder<BoxCollider>& t) {
        t.Base<Collider>();
        t.Property("size", &BoxCollider::Size, &BoxCollider::SetSize);
    });
    bool circle = detail::RegisterType<CircleCollider>("Engine.CircleCollider", [](TypeBuilder<CircleCollider>& t) {
        t.Base<Collider>();
        t.Property("radius", &CircleCollider::Radius, &CircleCollider::SetRadius);
    });
    return collider && box && circle;
}();

}  // namespace
}  // namespace engine
