#pragma once
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace objects {

class ICharacterMaskListener;
class Mask;

// The mask slot of a character: the worn mask follows the bone "face" through the child
// "MaskParent". Only one mask is worn; putting on another destroys the one before.
class CharacterMask : public engine::Component {
    ENGINE_REFLECT(CharacterMask);

public:
    static constexpr const char* kParentName = "MaskParent";

    void Initialize(engine::Ref<engine::Skeleton> skeleton);
    void SetItem(engine::Ref<Mask> mask, engine::Vector2 position, engine::Vector3 rotation, engine::Vector3 scale);
    // Lets go of the mask when it is the worn one; the object itself is left alone.
    void GetItem(engine::Ref<Mask> mask);
    engine::Ref<Mask> CurrentMask() const { return _maskItem; }
    engine::Transform ParentForMask() const { return _parentForMask; }

    void FixedUpdate() override;

private:
    void Follow();
    void UnsetListeners();

    float _rotationOffset = -90.0f;
    engine::Vector2 _positionOffset{0, 0};
    engine::Ref<engine::Skeleton> _skeletonAnimation;
    int _mask = -1;
    engine::Ref<Mask> _maskItem;
    engine::Transform _parentForMask;
    engine::Vector3 _maskRotation{0, 0, 0};
    std::vector<engine::Ref<ICharacterMaskListener>> _maskListeners;
};

}  // namespace objects
