#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/scene/Reflect.h"

namespace services {

// The gate that stands between the child and everything meant for adults.
class ParentalGate : public engine::Component {
    ENGINE_REFLECT(ParentalGate);

public:
    using Action = std::function<void()>;

    // Opens the gate; exactly one of the two actions runs once it has closed again.
    virtual void Show(Action callbackOnSuccess, Action callbackOnFail, bool withAnimation) = 0;
};

}  // namespace services
