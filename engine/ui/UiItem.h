#pragma once
// Private to engine/ui: one drawn element as the canvas pass left it.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Matrix2D.h"

namespace engine {
class Canvas;
class Graphic;
}  // namespace engine

namespace engine::detail {

struct UiItem {
    Graphic* graphic = nullptr;
    ComponentId id;
    Canvas* rayCanvas = nullptr;  // nearest canvas: the one whose raycaster hits it
    Matrix2D toCanvas;            // element space to root canvas space
    Matrix2D fromCanvas;
    Rect rect;                    // in element space
    float alpha = 1;
    bool blocks = true;           // canvas groups let raycasts hit it
    int clip = -1;                // index of the clip rectangle (root canvas space), -1 none
};

}  // namespace engine::detail
