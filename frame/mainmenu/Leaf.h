#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"

namespace frame {

// One pooled leaf: falls straight down at its speed while it sways from side to side.
class Leaf : public engine::Component {
    ENGINE_REFLECT(Leaf);

public:
    // Gives the leaf its sprite renderer.
    void Initialize();
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);
    void SetParameters(float fallSpeed, float swayAmount, float swayFrequency, float startX, int sortingOrder);
    // One frame of falling and swaying.
    void Animate();

    engine::Ref<engine::SpriteRenderer> Renderer() const { return _spriteRenderer; }
    float FallSpeed() const { return _fallSpeed; }
    float SwayAmount() const { return _swayAmount; }

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
    float _fallSpeed = 0;
    float _swayAmount = 0;
    float _swayFrequency = 0;
    float _startX = 0;
    float _time = 0;
};

}  // namespace frame
