#pragma once
// Private to engine/render: the one draw list, the cameras and masks, and the open device.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Device.h"

namespace engine {
class Renderer;
class SpriteMask;
}  // namespace engine

namespace engine::detail {

class RenderSystem {
public:
    struct Entry {
        std::uint64_t key;  // layer, order, creation: unique, so the sort is total
        Renderer* renderer;
    };

    static RenderSystem& Get();

    void Add(Renderer* r);
    // notify: tell a renderer that was in view that it has left it.
    void Remove(Renderer* r, bool notify);
    void Rekey(Renderer* r);  // its layer or order changed
    void RekeyAll();          // the layers changed

    void AddCamera(Camera* c);
    void RemoveCamera(Camera* c);
    void CamerasChanged() { camerasSorted_ = false; }
    const std::vector<Camera*>& Cameras();  // drawing order

    void AddMask(SpriteMask* m);
    void RemoveMask(SpriteMask* m);

    // Puts the list in draw order. Only what moved is re-sorted: the rest stays in place and the
    // moved entries are merged back in, so a frame with a few changes costs one pass.
    void Sort();
    const std::vector<Entry>& Sorted() {
        Sort();
        return list_;
    }
    size_t Count() const { return list_.size() - holes_ + pending_.size(); }

    // The end of frame: sort, cull, tell renderers that came into or left view, and draw when
    // a device that draws every frame is open.
    void EndOfFrame();
    // Draws the current scene into the device now.
    void Draw(Device& device);

    Device* device = nullptr;  // the open device
    std::unique_ptr<Device> ownedDevice;
    bool drawEveryFrame = false;
    int lastDrawn = 0;

    void Reset();

private:
    enum class Clip { Skip, None, Clipped };
    static std::uint64_t KeyOf(const Renderer* r);
    void Prepare();
    Bounds BoundsOf(Renderer* r);
    void DrawPrepared(Device& device);
    Clip MaskClips(const Renderer* r, const Bounds& b, const Matrix2D& toTarget);

    std::vector<Entry> list_;
    std::vector<Entry> merged_;
    std::vector<Entry> moved_;
    std::vector<Renderer*> pending_;  // added or re-keyed since the last sort
    size_t holes_ = 0;
    bool dirty_ = false;
    bool fullSort_ = false;
    std::vector<Bounds> bounds_;
    std::vector<std::uint32_t> placement_;

    std::vector<Camera*> cameras_;
    bool camerasSorted_ = true;
    std::vector<std::array<Plane, 6>> planes_;
    std::vector<SpriteMask*> masks_;

    std::vector<ComponentId> becameVisible_, becameInvisible_;
    std::vector<ClipRect> clips_, clipsSpare_;
    struct MaskRect {
        ClipRect rect;
        const SpriteMask* mask;
    };
    std::vector<MaskRect> maskRects_;
};

}  // namespace engine::detail
