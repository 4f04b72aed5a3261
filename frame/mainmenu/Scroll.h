#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Tween.h"

namespace frame {

// The house panorama the child drags sideways. It slides in when the menu opens, follows the
// primary pointer while held, glides on after a release, and carries its parallax layers.
class Scroll : public engine::Component {
    ENGINE_REFLECT(Scroll);

public:
    // Width of the panorama in reference pixels (100 a world unit).
    static constexpr int kPanoramaWidth = 2973;
    static constexpr float kGlideFactor = 500;
    static constexpr float kGlideDuration = 2;

    std::vector<engine::Transform> _parallaxElements;
    float _parallaxEffectForce = 0;
    float _offset = 0;
    float _startPositionX = 0;
    float _speedAnim = 1;
    engine::Vector3 _parallaxPosition{0, -5.4f, 0};

    // The panorama follows the pointer only while this is set (no popup holds it still).
    bool IsInteractable = true;

    // Where the intro slide ends for a screen of this aspect ratio (long side over short).
    static float IntroTargetX(float aspectRatio);
    // How far the panorama may go either way for a screen of this size.
    static float MaxXFor(int screenWidth, int screenHeight, float offset);

    void MoveParallax();
    float MaxX() const { return _maxX; }

    void Start() override;
    void Update() override;

private:
    float ClampX(float x) const;

    engine::Tween _seq;
    engine::Ref<engine::Camera> _camera;
    engine::Vector3 _newPosition;
    float _clickPosition = 0;
    float _previousPosition = 0;
    float _currentPosition = 0;
    float _maxX = 0;
};

}  // namespace frame
