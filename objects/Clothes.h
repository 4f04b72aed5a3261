#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"
#include "objects/SpecialItem.h"

namespace objects {

// A garment: carried, it is seen on its hanger; in a wardrobe cell it hangs there on the hanger.
// The hanger look may have child renderers that draw over it.
class Clothes : public SpecialItem {
    ENGINE_REFLECT(Clothes);

public:
    static constexpr float kSpecialWidth = 1.38f;
    static constexpr float kSpecialHeight = 2.0f;

    void OnCreate() override { Init(); }
    void OnDestroy() override;

    void Init();
    // False (logged) when the garment has no box collider to resize.
    bool InitBoxCollider();
    void OnDownItem();
    void OnUptem();
    void SetAlternativeActive(bool active);
    void AdjustColliderForAlternative();
    void AdjustColliderForStandart();
    void AdjustColliderForSpecialStatus();
    void EnabledHanger(bool isEnabled);
    void ChengeLayerHanger(int layer);
    void OnLayerChenget(int layer);
    void SetSpecialStatus(engine::Ref<world::Cell> cell) override;
    void SetStandartStatus(engine::Ref<world::Cell> cell) override;
    void ThrowAway() { SetStandartStatus({}); }

    engine::Vector3 AlternativePosition() const { return _alternativePosition; }
    engine::Ref<engine::SpriteRenderer> Alternative() const { return _alternative; }

    engine::Ref<engine::SpriteRenderer> _standard;
    engine::Ref<engine::SpriteRenderer> _alternative;
    engine::Ref<Item> _item;
    engine::Ref<engine::BoxCollider> _boxCollider;
    float _verticalPosition = 1.88f;
    engine::Vector3 _alternativePosition{0.1f, 2.414f, 0};

private:
    engine::Transform Hanger() const { return _alternative ? _alternative->transform() : engine::Transform{}; }
    int HangerChildren() const { return Hanger() ? Hanger().ChildCount() : 0; }

    bool _isInit = false;
    engine::Vector2 _initialBoxColliderOffset;
    engine::Vector2 _initialBoxColliderSize;
    std::vector<engine::Ref<engine::SpriteRenderer>> childAlternativeRenderers;
    engine::EventToken _throwAwayToken = 0;
};

}  // namespace objects
