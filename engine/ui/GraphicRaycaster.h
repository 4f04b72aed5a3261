#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/Raycaster.h"

namespace engine {

class Canvas;

// Hits the elements of the canvas on its object (those whose nearest canvas it is): raycast
// targets inside their rectangle and inside the masks above them, under canvas groups that
// block raycasts. Deeper and later elements come first.
class GraphicRaycaster : public BaseRaycaster {
    ENGINE_REFLECT(GraphicRaycaster);

public:
    void Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) override;

    void OnCreate() override;

private:
    Ref<Canvas> canvas_;
};

}  // namespace engine
