#pragma once
#include <string>
#include <vector>

#include "engine/render/Matrix2D.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/UiItem.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;
namespace detail { class UiSystem; }

enum class RenderMode {
    ScreenSpaceOverlay,  // screen pixels over every camera's view
    ScreenSpaceCamera,   // a plane in front of a camera; sorts with the world by its order
    WorldSpace,          // a rectangle in the world, placed by its transform
};

// The root of an interface tree, drawn as one renderer of the sorted draw list. A root canvas
// covers the screen (overlay and camera modes) and draws its elements in tree order, parents
// under children. A canvas below another is nested: it draws with its parent unless it
// overrides sorting, and then it is a draw-list entry of its own with its own order. Graphic
// raycasters hit the elements whose nearest canvas is theirs.
//
// Overlay canvases draw over every world renderer of their sorting layer: the draw list sees
// them at kOverlayOrderBase + SortingOrder(), which Renderer::SortingOrder() reports.
//
// World objects placed under an element of a camera-mode canvas follow the element and draw as
// ordinary world renderers with their own orders (the object shelf's items). At the reference
// height a canvas unit is 1/100 of a world unit, so such an object at local scale 100 keeps its
// world size.
class Canvas : public Renderer {
    ENGINE_REFLECT(Canvas);

public:
    static constexpr int kOverlayOrderBase = 1 << 22;

    Canvas();
    ~Canvas() override;

    RenderMode GetRenderMode() const { return mode_; }
    void SetRenderMode(RenderMode mode);
    // The camera of a camera-mode canvas; the main camera when unset. Without any camera a
    // camera-mode canvas behaves as an overlay.
    Ref<Camera> WorldCamera() const { return camera_; }
    void SetWorldCamera(Ref<Camera> camera) { camera_ = camera; }
    // World units in front of the camera.
    float PlaneDistance() const { return planeDistance_; }
    void SetPlaneDistance(float d) { planeDistance_ = d; }
    bool OverrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool on);
    // The canvas's own order; nested canvases use it only while overriding sorting.
    int SortingOrder() const { return order_; }
    void SetSortingOrder(int order);

    bool IsRootCanvas() const;
    // The root canvas above (or this one).
    Ref<Canvas> RootCanvas() const;
    // Screen pixels per canvas unit (the scaler's factor), of the root.
    float ScaleFactor() const;
    // The camera the root is seen through; none for overlay.
    Ref<Camera> EventCamera() const;

    // Runs the canvas pass now: anchors, layouts, size callbacks.
    static void ForceUpdateCanvases();

    // Root canvases in overlay or camera mode size their own rectangle to the screen.
    bool DrivesRect() const;
    Vector2 DrivenSize() const;
    // A screen point in root canvas space, as of the last canvas pass.
    bool ScreenToCanvas(Vector2 screenPoint, Vector2& canvasPoint) const;
    // The elements this canvas draws, in order, as of the last canvas pass.
    const std::vector<detail::UiItem>& Items() const { return items_; }
    // The canvas that draws this one's elements (itself when root or overriding).
    Canvas* DrawingCanvas() const { return drawing_; }

    Bounds WorldBounds() const override { return bounds_; }
    void Draw(Painter& painter) override;
    bool InScreenSpace() const override { return screenSpace_; }

    void OnCreate() override;
    void OnDestroy() override;

protected:
    void OnRendererEnable() override;
    void OnRendererDisable() override;

private:
    friend class detail::UiSystem;
    friend class CanvasScaler;
    void ApplyOrder();
    bool EffectiveOverlay() const;
    std::string LayerName() const { return SortingLayerName(); }
    void SetLayerName(std::string name) { SetSortingLayerName(name); }

    RenderMode mode_ = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> camera_;
    float planeDistance_ = 100;
    bool overrideSorting_ = false;
    int order_ = 0;

    // Canvas pass state.
    std::vector<detail::UiItem> items_;
    Canvas* root_ = nullptr;
    Canvas* drawing_ = nullptr;
    bool screenSpace_ = true;
    bool overlay_ = true;
    float scale_ = 1;
    Matrix2D canvasToPainter_;
    Matrix2D canvasToScreen_;
    Matrix2D screenToCanvas_;
    bool mapsScreen_ = false;
    Bounds bounds_;
    bool boundsSet_ = false;
    float canvasZ_ = 0;
    Ref<RectTransform> rect_;
    Ref<CanvasScaler> scaler_;
};

}  // namespace engine
