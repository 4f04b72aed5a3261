#pragma once
#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace toolkit {

// Marks an object for debugging only: it switches itself off when made.
class DebugBehavior : public engine::Component {
    ENGINE_REFLECT(DebugBehavior);

public:
    void OnCreate() override;
};

}  // namespace toolkit
