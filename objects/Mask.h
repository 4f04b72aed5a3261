#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Reflect.h"

namespace objects {

// Where a mask item sits on a face.
class Mask : public engine::Component {
    ENGINE_REFLECT(Mask);

public:
    // The local x, y of the point that sits on the face; (0, 0) without one.
    engine::Vector2 GetPointForMask() const;
    virtual void ChangeLayer(int layer);

    engine::Transform _pointForMask;

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};

}  // namespace objects
