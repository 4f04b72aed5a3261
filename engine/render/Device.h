#pragma once
// Private to engine/render: the drawing devices behind Painter.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "engine/io/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/Texture.h"

struct SDL_Window;

namespace engine::detail {

// Target pixels, origin at the top left.
struct ClipRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Frees a texture's copy on the device that holds it, if that device still exists.
void ReleaseDeviceCopy(Texture::DeviceCopy& copy);

// Where a frame is drawn: the window's accelerated renderer, or pixels in memory drawn by our
// own rasteriser (off screen, or shown in a window that has no acceleration).
class Device : public Painter {
public:
    // Pixels in memory only.
    static std::unique_ptr<Device> CreateOffscreen(int width, int height);
    // The window's renderer when it is accelerated, else pixels in memory shown through it.
    static std::unique_ptr<Device> CreateForWindow(SDL_Window* window, int width, int height);
    ~Device() override;

    std::uint64_t Id() const { return id_; }
    bool IsOffscreen() const { return offscreen_; }
    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Follows a new screen size; false when it cannot.
    virtual bool Resize(int width, int height) = 0;
    virtual void Begin(Color clear) = 0;
    // Finishes the frame and shows it where there is a window.
    virtual void End() = 0;
    virtual std::optional<Image> Read() = 0;

    void SetView(const Matrix2D& worldToScreen) { worldToScreen_ = worldToScreen; }
    // Every primitive is drawn once for each rectangle; empty means unclipped.
    void SetClips(std::span<const ClipRect> clips) { clips_ = clips; }

    void SetSpace(Space space) override { space_ = space; }
    Space GetSpace() const override { return space_; }
    Matrix2D ToScreen() const override { return space_ == Space::World ? worldToScreen_ : Matrix2D{}; }

protected:
    Device(std::string name, int width, int height, bool offscreen);
    // Screen pixels have y up from the bottom; the target's rows run down from the top.
    Matrix2D ToTarget() const { return Matrix2D{1, 0, 0, -1, 0, static_cast<float>(height_)} * ToScreen(); }
    void NewId();  // the old id's textures are stale

    std::string name_;
    int width_ = 0, height_ = 0;
    std::span<const ClipRect> clips_;

private:
    std::uint64_t id_ = 0;
    bool offscreen_;
    Matrix2D worldToScreen_;
    Space space_ = Space::World;
};

}  // namespace engine::detail
