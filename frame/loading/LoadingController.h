#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"
#include "engine/task/Task.h"
#include "engine/ui/UiImage.h"

namespace frame {

// Lets a row of toys fall endlessly between two marks, each reappearing above the start mark
// by the distance it overshot the end mark.
class ToysAnimation : public engine::Component {
    ENGINE_REFLECT(ToysAnimation);

public:
    float _moveTime = 3;
    engine::Transform _start;
    engine::Transform _end;
    std::vector<engine::Transform> _toys;

    // One endless fall per toy, in list order; each ends with this component.
    void StartAnimation();

private:
    engine::Task<> MoveToy(engine::Transform toy);
};

// Turns the loader picture about the screen axis.
class LoaderAnimation : public engine::Component {
    ENGINE_REFLECT(LoaderAnimation);

public:
    bool _clockWise = true;
    float _rotationSpeed = 180;  // degrees per second
    engine::Transform _loader;

    void Update() override;
};

// The loading scene's screen: fades its own cover away and starts the toys.
class LoadingController : public engine::Component {
    ENGINE_REFLECT(LoadingController);

public:
    engine::Ref<engine::UiImage> _fader;
    float _fadeDelay = 0.25f;
    float _fadeDuration = 0.5f;
    engine::Ref<ToysAnimation> _toysAnimation;

    void Start() override;
    void OnDestroy() override;
};

}  // namespace frame
