#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Shows its object's image and sprite decoloured through a material, and back.
class Decolorer : public engine::Component {
    ENGINE_REFLECT(Decolorer);

public:
    engine::AssetRef<engine::Material> _decolorMaterial;
    engine::AssetRef<engine::Material> _decolorWithDurationMaterial;

    void OnCreate() override;

    void Decolor(std::shared_ptr<engine::Material> material);
    void Decolor(bool hasDuration = false);
    // Gives the object its own look back.
    void Color();

    const std::shared_ptr<engine::Material>& DefaultMaterial() const { return _defaultMaterial; }

private:
    std::shared_ptr<engine::Material> _defaultMaterial;
};

}  // namespace toolkit
