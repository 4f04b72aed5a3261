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

    // Whether the current opening takes part in the gate's A/B test.
    static inline bool _isParticipatingInABTest = false;

    // The kept gate, set to the easy task; null before the gate exists.
    static ParentalGate* GetInstance(bool participateInABTest);

    // Opens the gate; exactly one of the two actions runs once it has closed again.
    virtual void Show(Action callbackOnSuccess, Action callbackOnFail, bool withAnimation) = 0;

    // Reports the A/B test's success through the poster on the gate's object, when this
    // opening takes part in it.
    void PostABTestSuccess();
};

}  // namespace services
