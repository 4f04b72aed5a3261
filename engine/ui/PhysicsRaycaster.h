#pragma once
#include <array>

#include "engine/physics/Physics.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/Raycaster.h"

namespace engine {

class Camera;

// Lets world colliders receive pointer events: the screen point seen through the camera on its
// object (or the main camera) hits every collider containing it, on the layers of the mask.
// Hits sort with the interface by the sorting layer and order of a renderer on the collider's
// object, then by distance from the camera.
class PhysicsRaycaster : public BaseRaycaster {
    ENGINE_REFLECT(PhysicsRaycaster);

public:
    static constexpr size_t kMaxHits = 32;

    std::uint32_t EventMask() const { return mask_; }
    void SetEventMask(std::uint32_t mask) { mask_ = mask; }

    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) override;

private:
    std::uint32_t mask_ = kAllLayers;
    std::array<Ref<Collider>, kMaxHits> hits_;
};

}  // namespace engine
