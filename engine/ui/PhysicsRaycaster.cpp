/*
 * Turns a screen point into hits on world colliders for the event system. The point goes through a
 * camera to world x and y, the physics overlap query fills the fixed hits_ buffer, and each
 * collider found becomes one result appended to the caller's list. Results already in that list
 * are left in place.
 */
#include "engine/ui/PhysicsRaycaster.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflection.h"

namespace engine {

ENGINE_REGISTER(PhysicsRaycaster, "Engine.UI.PhysicsRaycaster") { t.Field("eventMask", &PhysicsRaycaster::mask_); }

void PhysicsRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    Ref<Camera> camera = object().GetComponent<Camera>();
    if (!camera || !camera->IsActiveAndEnabled()) camera = Camera::Main();
    if (!camera) return;
    // Colliders moved since the last step are seen where they are now, once a frame.
    static std::int64_t synced = -1;
    if (synced != Time::FrameCount()) {
        synced = Time::FrameCount();
        Physics::SyncTransforms();
    }
    Vector3 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    int n = Physics::OverlapPoint({world.x, world.y}, hits_, mask_);
    Vector3 eye = camera->transform().Position();
    for (int i = 0; i < n; ++i) {
        Collider* c = hits_[static_cast<size_t>(i)].Get();
        if (!c) continue;
        Object o = c->object();
        RaycastResult hit;
        hit.object = o;
        // The front-most renderer on the collider's object places the hit in the draw order.
        bool found = false;
        for (ComponentId id : o.ComponentIds()) {
            auto* r = dynamic_cast<Renderer*>(detail::ComponentPtr(id));
            if (!r || !r->IsActiveAndEnabled()) continue;
            if (!found || r->SortingLayerId() > hit.sortingLayer ||
                (r->SortingLayerId() == hit.sortingLayer && r->SortingOrder() > hit.sortingOrder)) {
                hit.sortingLayer = r->SortingLayerId();
                hit.sortingOrder = r->SortingOrder();
                hit.tieBreak = r->CreationIndex();
                found = true;
            }
        }
        Vector3 at = o.transform().Position();
        hit.distance = at.z - eye.z;
        hit.group = this;
        hit.screenPosition = screenPoint;
        hit.worldPosition = {world.x, world.y, at.z};
        out.push_back(hit);
    }
}

}  // namespace engine
