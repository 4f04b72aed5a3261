#pragma once
// Private to engine/render: a device drawing through an SDL renderer (an accelerated window).
#include <memory>
#include <vector>

#include "engine/render/Device.h"

struct SDL_Renderer;
struct SDL_Vertex;

namespace engine::detail {

class SdlDevice final : public Device {
public:
    // Takes the renderer, which draws at width x height whatever the window's size.
    SdlDevice(SDL_Renderer* renderer, std::string name, int width, int height);
    ~SdlDevice() override;

    bool Resize(int width, int height) override;
    void Begin(Color clear) override;
    void End() override;
    std::optional<Image> Read() override;

    void DrawTexture(const Texture& texture, Rect src, const Matrix2D& quad, Color tint, BlendMode blend) override;
    void FillQuad(const Matrix2D& quad, Color color, BlendMode blend) override;
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                       BlendMode blend) override;

private:
    void* Bind(const Texture& texture);
    template <typename F>
    void ForEachClip(F&& draw);

    SDL_Renderer* renderer_;
    std::vector<SDL_Vertex> vertices_;
};

}  // namespace engine::detail
