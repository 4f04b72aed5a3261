#pragma once
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"

namespace kitchen {

// One progress star of the ice-cream machine: hidden (0) or one of three pictures (1 to 3).
class IceCreamStar : public engine::Component {
    ENGINE_REFLECT(IceCreamStar);

public:
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    std::vector<engine::AssetRef<engine::Sprite>> sprites;

    void SetState(int state);
    int State() const { return _state; }

    void Start() override;

private:
    int _state = 0;
};

}  // namespace kitchen
