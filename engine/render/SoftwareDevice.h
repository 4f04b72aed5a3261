#pragma once
// Private to engine/render: our own rasteriser drawing into pixels in memory. It reads
// textures' pixels where they are, so nothing is uploaded, and it draws the same picture on
// every machine, which screenshots and tests rely on.
#include <cstdint>
#include <vector>

#include "engine/render/Device.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine::detail {

class SoftwareDevice final : public Device {
public:
    // presenter, when given, is a window's renderer that shows each finished frame; it is owned.
    SoftwareDevice(int width, int height, SDL_Renderer* presenter);
    ~SoftwareDevice() override;

    bool Resize(int width, int height) override;
    void Begin(Color clear) override;
    void End() override;
    std::optional<Image> Read() override;

    void DrawTexture(const Texture& texture, Rect src, const Matrix2D& quad, Color tint, BlendMode blend) override;
    void FillQuad(const Matrix2D& quad, Color color, BlendMode blend) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;

private:
    void Quad(const Texture* texture, Rect src, const Matrix2D& quad, Color tint, BlendMode blend);
    void Triangle(const Texture* texture, const Vertex& a, const Vertex& b, const Vertex& c, BlendMode blend);
    template <typename F>
    void ForEachArea(F&& f) const;

    std::vector<std::uint8_t> pixels_;  // RGBA, rows from the top
    std::vector<std::uint8_t> row_;     // one row of gathered texels
    SDL_Renderer* presenter_ = nullptr;
    SDL_Texture* frame_ = nullptr;
};

}  // namespace engine::detail
