/*
 * Turns the gate's pass and fail callbacks into a task; ShowAsync creates the verdict that
 * WaitForResultAsync awaits, so it has to run first.
 */
#include "services/update/MathParentalGateService.h"

#include "engine/core/Log.h"
#include "engine/task/Wait.h"
#include "services/parentalgate/ParentalGateMath.h"

namespace services {

MathParentalGateService::~MathParentalGateService() {
    if (_parentGateComplete) _parentGateComplete->TrySetCanceled();
}

engine::Task<> MathParentalGateService::ShowAsync(engine::CancellationToken token) {
    // Releases a caller still waiting for the previous opening, whose verdict is replaced below.
    if (_parentGateComplete) _parentGateComplete->TrySetCanceled();
    engine::TaskCompletionSource<bool> verdict;
    _parentGateComplete = verdict;
    auto* gate = ParentalGateMath::instance.Get();
    if (!gate) {
        engine::Log::Error("[MathParentalGateService] No parental gate; the way stays shut");
        verdict.TrySetResult(false);
        co_return;
    }
    // The callbacks hold the verdict and not this service, so they do not depend on its lifetime,
    // and an answer during the opening delay is kept for the later wait.
    gate->Show([verdict]() mutable { verdict.TrySetResult(true); }, [verdict]() mutable { verdict.TrySetResult(false); },
               true);
    co_await engine::Delay(kOpenSeconds, token);
}

engine::Task<bool> MathParentalGateService::WaitForResultAsync(engine::CancellationToken token) {
    if (!_parentGateComplete) co_return false;
    engine::Task<bool> verdict = _parentGateComplete->GetTask();
    co_return co_await engine::WaitFor(verdict, token);
}

}  // namespace services
