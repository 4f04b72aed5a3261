/*
 * Finds the elements of one canvas under a screen point by walking the drawn items backwards and
 * appending a RaycastResult for each hit. Items belong to the drawing canvas, which may carry
 * those of other canvases too, so each is matched against this raycaster's own canvas. Existing
 * entries in out are left alone, which lets several raycasters share one list.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/render/Camera.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER(GraphicRaycaster, "Engine.UI.GraphicRaycaster") {}

void GraphicRaycaster::OnCreate() { canvas_ = object().GetComponent<Canvas>(); }

void GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    Canvas* canvas = canvas_.Get();
    // Looked up again when the reference is empty, which covers a canvas added after this
    // component or replaced since.
    if (!canvas) {
        canvas_ = object().GetComponent<Canvas>();
        canvas = canvas_.Get();
    }
    if (!canvas || !canvas->IsActiveAndEnabled()) return;
    Canvas* drawing = canvas->DrawingCanvas();
    if (!drawing) return;
    Vector2 p;
    if (!drawing->ScreenToCanvas(screenPoint, p)) return;
    const auto& items = drawing->Items();
    auto& ui = detail::UiSystem::Get();
    bool overlay = drawing->InScreenSpace();
    float distance = 0;
    if (!overlay)
        if (auto camera = canvas->EventCamera()) distance = canvas->PlaneDistance();
    // Last drawn first: the hits of one canvas come out already in front-to-back order.
    for (size_t i = items.size(); i-- > 0;) {
        const detail::UiItem& item = items[i];
        if (item.rayCanvas != canvas || !item.blocks) continue;
        // Masks are tested with the canvas-space point, before it is converted into the element's
        // own space for the rectangle test. A negative clip index means no mask applies.
        if (item.clip >= 0 && !ui.ClipRect(item.clip).Contains(p)) continue;
        Vector2 local = item.fromCanvas.Apply(p);
        const Rect& r = item.rect;
        if (local.x < r.x || local.y < r.y || local.x > r.x + r.width || local.y > r.y + r.height) continue;
        // The item list keeps plain pointers to graphics, so the id must be checked before
        // item.graphic is used.
        if (!detail::IsComponentAlive(item.id)) continue;
        Graphic* g = item.graphic;
        if (!g->RaycastTarget() || !g->Enabled() || !g->HitTest(local, r)) continue;
        RaycastResult hit;
        hit.object = g->object();
        hit.screenSpace = overlay;
        hit.sortingLayer = drawing->SortingLayerId();
        hit.sortingOrder = drawing->SortingOrder();
        // The index in draw order serves as depth: of 5 items, the last drawn gets depth 4 and
        // comes out first.
        hit.depth = static_cast<int>(i);
        hit.distance = distance;
        hit.group = drawing;
        hit.tieBreak = drawing->CreationIndex();
        hit.screenPosition = screenPoint;
        out.push_back(hit);
    }
}

}  // namespace engine
