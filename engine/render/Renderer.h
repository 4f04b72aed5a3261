#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace engine {

class Painter;
namespace detail {
class RenderSystem;
}

// How a renderer meets sprite masks.
enum class MaskInteraction { None, VisibleInsideMask, VisibleOutsideMask };

// Anything drawn in the one sorted draw list: sprites, text, skeletons, particles, painted
// pictures, interface canvases. Draw order is sorting layer, then sorting order, then creation
// order, so equal orders keep a fixed order from frame to frame. While enabled and active a
// renderer is in the list; each frame it is culled against the cameras and told when it comes
// into or goes out of view.
class Renderer : public Component {
    ENGINE_REFLECT(Renderer);

public:
    Renderer();
    ~Renderer() override;

    int SortingOrder() const { return order_; }
    void SetSortingOrder(int order);
    int SortingLayerId() const { return layer_; }
    const std::string& SortingLayerName() const;
    // False, and nothing changes, when no layer has that name.
    bool SetSortingLayerName(std::string_view name);
    bool SetSortingLayerId(int id);
    // Fixed at construction; breaks ties between equal orders.
    std::uint32_t CreationIndex() const { return seq_; }

    MaskInteraction GetMaskInteraction() const { return maskInteraction_; }
    void SetMaskInteraction(MaskInteraction m) { maskInteraction_ = m; }

    // Seen by a camera at the last end of frame (always true for screen-space renderers).
    bool IsVisible() const { return visible_; }
    Event<>& BecameVisible() { return becameVisible_; }
    Event<>& BecameInvisible() { return becameInvisible_; }

    virtual Bounds WorldBounds() const = 0;
    virtual void Draw(Painter& painter) = 0;
    // Drawn in screen pixels over every camera's view and never culled (overlay canvases).
    virtual bool InScreenSpace() const { return false; }

    // Draws the current scene off screen and writes a PNG; false (logged) on failure.
    static bool SaveScreenshot(const std::filesystem::path& path);

    void OnEnable() final;
    void OnDisable() final;

protected:
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // OnEnable and OnDisable keep the draw list; subclasses hook these instead.
    virtual void OnRendererEnable() {}
    virtual void OnRendererDisable() {}
    // A renderer whose world bounds follow from a rectangle of its own space and its object's
    // placement returns that rectangle; the draw list then keeps its bounds until the
    // rectangle, the object or an ancestor changes, instead of asking every frame.
    virtual std::optional<Rect> LocalBounds() const { return std::nullopt; }

private:
    friend class detail::RenderSystem;
    std::string LayerName() const { return SortingLayerName(); }
    void SetLayerName(std::string name) { SetSortingLayerName(name); }

    int order_ = 0;
    int layer_ = 0;
    std::uint32_t seq_;
    int listIndex_ = -1;
    bool visible_ = false;
    bool drawFailed_ = false;
    MaskInteraction maskInteraction_ = MaskInteraction::None;
    Bounds bounds_;                       // kept by the draw list for LocalBounds renderers
    std::vector<std::uint32_t> placed_;   // what bounds_ was computed from; empty: unknown
    Event<> becameVisible_;
    Event<> becameInvisible_;
};

}  // namespace engine
