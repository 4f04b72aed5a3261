#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace world {

// A puzzle's completion flag.
class MiniGame : public engine::Component {
    ENGINE_REFLECT(MiniGame);

public:
    bool IsComplited() const { return _isComplited; }
    void SetComplited(bool done) { _isComplited = done; }

private:
    bool _isComplited = false;
};

}  // namespace world
