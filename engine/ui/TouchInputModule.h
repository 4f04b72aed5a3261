#pragma once
#include "engine/scene/Reflect.h"
#include "engine/ui/PointerInputModule.h"

namespace engine {

// The standard module: every touch of engine::Input is a pointer of its own (the mouse arrives
// as the first touch).
class TouchInputModule : public PointerInputModule {
    ENGINE_REFLECT(TouchInputModule);

public:
    void Process() override;
};

}  // namespace engine
