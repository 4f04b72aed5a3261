/*
 * Builds materials and stores their textures by property name. The main texture has a field of its
 * own, so it can be fetched without a search, while other names sit in a short list searched in
 * order. The default and grey-scale materials are made on first use, and each is one object handed
 * to every caller.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace engine {

Material::Material(std::string name, Shader shader) : name_(std::move(name)), shader_(shader) {}

std::shared_ptr<Material> Material::Create(std::string name, Shader shader) {
    return std::make_shared<Material>(std::move(name), shader);
}

const std::shared_ptr<Material>& Material::Default() {
    static const auto m = Create("Sprites-Default");
    return m;
}

const std::shared_ptr<Material>& Material::Greyscale() {
    static const auto m = Create("Greyscale", Shader::Greyscale);
    return m;
}

std::shared_ptr<Material> Material::Copy() const {
    // The textures themselves stay shared: setting another texture on the copy leaves the source
    // alone, but changing a texture's contents shows in both.
    auto m = std::make_shared<Material>(name_, shader_);
    m->color_ = color_;
    m->main_ = main_;
    m->others_ = others_;
    return m;
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    if (property == kMainTexture) {
        main_ = std::move(texture);
        return;
    }
    auto it = std::find_if(others_.begin(), others_.end(), [&](const auto& p) { return p.first == property; });
    // Setting null keeps the entry, so HasTexture still says true while GetTexture returns null.
    if (it != others_.end())
        it->second = std::move(texture);
    else
        others_.emplace_back(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (property == kMainTexture) return main_;
    for (auto& [name, texture] : others_)
        if (name == property) return texture;
    return nullptr;
}

bool Material::HasTexture(std::string_view property) const {
    // True even when no main texture is set, since every material has that property.
    if (property == kMainTexture) return true;
    return std::any_of(others_.begin(), others_.end(), [&](const auto& p) { return p.first == property; });
}

}  // namespace engine
