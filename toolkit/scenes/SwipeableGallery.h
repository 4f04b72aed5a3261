#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Ease.h"

namespace toolkit {

// A strip of pictures moved one picture at a time by two navigation buttons, looping without
// end: a copy of the last picture sits in front and a copy of the first at the end, and a step
// onto a copy jumps to the real picture once it has ended.
class SwipeableGallery : public engine::Component {
    ENGINE_REFLECT(SwipeableGallery);

public:
    void OnCreate() override;

    // Replaces the pictures: one sprite per texture, in order, and the strip built again.
    // A step still running is dropped, so it cannot carry the new strip off its pictures.
    void SetContent(const std::vector<std::shared_ptr<engine::Texture>>& textures);
    // Back to the authored size, with the layout rebuilt.
    void ResetSize();
    // One picture back (-1) or on (+1); ignored while a step runs.
    void Move(int direction = 1);

    int CurrentImageIndex() const { return _currentImageIndex; }
    float StepWidth() const { return _stepWidth; }
    bool IsMoving() const { return _isMoving; }
    bool HasNavigation() const { return _hasNavigation; }
    // The pictures as the strip holds them, the wrap copies included once built.
    const std::vector<std::shared_ptr<engine::Sprite>>& Images() const { return _images; }

private:
    void BuildStrip();
    void OnStepEnded();
    void JumpTo(int index);
    void SetNavigationInteractable(bool interactable);

    engine::Transform _container;
    engine::Object _navigation;
    bool _hasNavigation = true;
    bool _isScalable = false;
    engine::Ease _transitionEase = engine::Ease::OutSine;
    float _transitionTime = 0.3f;
    float _padding = 40;
    std::vector<engine::AssetRef<engine::Sprite>> _authoredImages;
    std::vector<std::shared_ptr<engine::Sprite>> _images;
    engine::Vector2 _size;
    float _stepWidth = 0;
    int _currentImageIndex = 0;
    bool _isMoving = false;

    // The strip's picture objects in strip order; the template first. Kept here because the
    // copies that SetContent destroys stay among the container's children until the frame ends.
    std::vector<engine::Transform> _pictures;
};

}  // namespace toolkit
