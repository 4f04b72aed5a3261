#pragma once
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "objects/SpecialItem.h"

namespace kitchen {

// A towel: one look on a hanger, another in a character's hand, its own anywhere else.
class Towel : public objects::SpecialItem {
    ENGINE_REFLECT(Towel);

public:
    engine::Ref<engine::SpriteRenderer> _alternative1;
    engine::Ref<engine::SpriteRenderer> _alternative2;
    engine::Ref<objects::Item> _item;
    engine::Vector3 _alternativePosition{0, -0.35f, 0};
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;

    void SetSpecialStatus(engine::Ref<world::Cell> cell) override;
    void SetStandartStatus(engine::Ref<world::Cell> cell) override;

    void Start() override;

private:
    void InHandLook();
    void StandardLook();
    void Show(engine::Ref<engine::SpriteRenderer>& renderer, bool show, int order);
};

}  // namespace kitchen
