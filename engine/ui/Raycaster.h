#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

// Something the event system casts pointers against. While enabled it is asked, every frame a
// pointer exists, for the objects under a screen point; it appends them to out without
// allocating once out has grown.
class BaseRaycaster : public Component {
public:
    virtual void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) = 0;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
