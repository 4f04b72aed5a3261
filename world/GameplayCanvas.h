#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflect.h"

namespace world {

// The room's gameplay canvas: tells whether the blocking overlay of the exit covers the room.
class GameplayCanvas : public engine::Component {
    ENGINE_REFLECT(GameplayCanvas);

public:
    static engine::Ref<GameplayCanvas> Instance() { return s_instance; }

    engine::Object _blockerDuringExit;

    bool IsActiveBlocker() const { return _blockerDuringExit && _blockerDuringExit.ActiveSelf(); }

    void OnCreate() override { s_instance = engine::Ref<GameplayCanvas>(this); }

private:
    static inline engine::Ref<GameplayCanvas> s_instance;
};

}  // namespace world
