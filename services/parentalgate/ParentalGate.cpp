/*
 * Hands callers the math gate as a plain ParentalGate and keeps the A/B test flag, which is static
 * and so holds for the latest GetInstance call.
 */
#include "services/parentalgate/ParentalGate.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/scene/Reflection.h"
#include "services/abtest/ABTestResultPoster.h"
#include "services/parentalgate/ParentalGateMath.h"

namespace services {

namespace {
const bool kResetRegistered = (engine::Engine::AddResetHook([] { ParentalGate::_isParticipatingInABTest = false; }), true);
}

ParentalGate* ParentalGate::GetInstance(bool participateInABTest) {
    _isParticipatingInABTest = participateInABTest;
    auto* gate = ParentalGateMath::instance.Get();
    // Each call goes back to the easy task, so a difficult one must be chosen after this and
    // before Show, which draws the numbers.
    if (gate) gate->SetDifficultyLevel(false);
    return gate;
}

void ParentalGate::PostABTestSuccess() {
    if (!_isParticipatingInABTest) return;
    if (auto poster = object().GetComponent<ABTestResultPoster>()) poster->PostABTestSuccess(frame::AppStorageKey::ParentalGate);
}

ENGINE_REGISTER(ParentalGate, "Services.ParentalGate") { t.Method("PostABTestSuccess", &ParentalGate::PostABTestSuccess); }

}  // namespace services
