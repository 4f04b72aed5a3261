#pragma once
#include <optional>

#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"
#include "engine/task/TaskCompletionSource.h"

namespace services {

// The math parental gate as an awaitable step: open it, then wait for its verdict.
class MathParentalGateService {
public:
    static constexpr float kOpenSeconds = 0.7f;

    ~MathParentalGateService();

    // Opens the kept gate and waits while it opens. Without a gate the verdict is a failure.
    engine::Task<> ShowAsync(engine::CancellationToken token);
    // True when the gate was passed.
    engine::Task<bool> WaitForResultAsync(engine::CancellationToken token);

private:
    std::optional<engine::TaskCompletionSource<bool>> _parentGateComplete;
};

}  // namespace services
