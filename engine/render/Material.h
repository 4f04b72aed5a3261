#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Texture;

// How a material colours what it draws. The device has no programmable shaders, so each kind
// is carried out by the renderer (grey-scale draws a desaturated copy of the picture).
enum class Shader { Default, Greyscale, Additive };

// Settings a renderer draws with: a shader, a colour and textures by property name. Renderers
// share a material until one asks for its own copy.
class Material {
public:
    static constexpr std::string_view kMainTexture = "_MainTex";
    static constexpr std::string_view kColor = "_Color";

    explicit Material(std::string name = "Default", Shader shader = Shader::Default);

    static std::shared_ptr<Material> Create(std::string name, Shader shader = Shader::Default);
    // Shared instances; treat them as read-only and Copy() before changing.
    static const std::shared_ptr<Material>& Default();
    static const std::shared_ptr<Material>& Greyscale();
    std::shared_ptr<Material> Copy() const;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Shader GetShader() const { return shader_; }
    void SetShader(Shader shader) { shader_ = shader; }

    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }

    // "_MainTex" replaces the sprite's picture when drawn; other names are stored for game code.
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasTexture(std::string_view property) const;
    const std::shared_ptr<Texture>& MainTexture() const { return main_; }

private:
    std::string name_;
    Shader shader_;
    Color color_;
    std::shared_ptr<Texture> main_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> others_;
};

}  // namespace engine
