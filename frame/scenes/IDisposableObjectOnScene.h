#pragma once
#include "engine/task/Task.h"

namespace frame {

// A scene object with asynchronous teardown: disposed, together with the others, before the
// scene manager leaves the scene. Implemented by components, registered by handle.
class IDisposableObjectOnScene {
public:
    virtual ~IDisposableObjectOnScene() = default;
    virtual engine::Task<> DisposeAsync() = 0;
};

}  // namespace frame
