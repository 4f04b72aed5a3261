#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/PointerInputModule.h"
#include "world/input/RecentTouchOnlyInput.h"

namespace world::input {

// The scenes' pointer input module that lets only the most recent touch act: when a new finger
// takes over, the previous one's press is released without a click, its drag ended and its
// hover left. Older fingers get no pointer events at all.
class RecentTouchOnlyInputModule : public engine::PointerInputModule {
    ENGINE_REFLECT(RecentTouchOnlyInputModule);

public:
    void Process() override;
    bool ProcessTouchEvents();
    void HandleTouchCancel(const engine::Touch& cancelledTouch);

    void OnCreate() override;
    void OnDestroy() override;

private:
    engine::Ref<RecentTouchOnlyInput> _input;
};

}  // namespace world::input
