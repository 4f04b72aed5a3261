#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/Reflect.h"

namespace world {

// A floor band or a seat: where falling objects land, and where a released character may sit.
class FloorCollider : public engine::Component {
    ENGINE_REFLECT(FloorCollider);

public:
    int IdForSave = 0;
    bool _isSitting = false;

    bool IsSitting() const { return _isSitting; }
    // The band's world heights; asked before the band started (a restore during the room's
    // build), they are measured then.
    float GetMaxHeigth() const {
        Measure();
        return _maxHeigth;
    }
    float GetMinHeigth() const {
        Measure();
        return _minHeigth;
    }
    // The height itself inside the band, else a random height within it.
    float GetPositionY(float positionY) const;
    bool CanSitDown(engine::Vector2 position) const;

    void Start() override;

private:
    void Measure() const;

    mutable engine::Ref<engine::BoxCollider> _collider;
    mutable float _maxHeigth = 0;
    mutable float _minHeigth = 0;
    mutable bool _measured = false;
};

}  // namespace world
