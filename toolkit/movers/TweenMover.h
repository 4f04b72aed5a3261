#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace toolkit {

// Slides its object between an appear and a hide position along one axis: x when the two
// positions differ in x, else y.
class TweenMover : public engine::Component {
    ENGINE_REFLECT(TweenMover);

public:
    float Duration() const { return _duration; }
    void SetAppearPositionY(float appearPositionY) { _appearPosition.y = appearPositionY; }

    void Show();
    void Hide();

private:
    // A new move replaces the one running, so the two never pull the object both ways.
    void MoveTo(engine::Vector3 target, engine::Vector3 other, engine::Ease ease);

    engine::Vector3 _appearPosition;
    engine::Vector3 _hidePosition;
    engine::Ease _appearEase = engine::Ease::OutSine;
    engine::Ease _hideEase = engine::Ease::InSine;
    float _duration = 0.5f;

    engine::Tween _move;
};

}  // namespace toolkit
