#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {

// A puzzle's completion flag, which the room counts.
class MiniGame : public engine::Component {
    ENGINE_REFLECT(MiniGame);

public:
    bool IsComplited() const { return _isComplited; }
    void MiniGameComplited(bool isComplited) { _isComplited = isComplited; }

    bool _isComplited = false;
};

}  // namespace world
