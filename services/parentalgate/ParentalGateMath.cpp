#include "services/parentalgate/ParentalGateMath.h"

#include <charconv>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/scene/Reflection.h"
#include "services/parentalgate/ParentalGateView.h"

namespace services {

namespace {
const bool kResetRegistered = (engine::Engine::AddResetHook([] { ParentalGateMath::instance.Reset(); }), true);

std::optional<int> DigitOf(const std::string& name) {
    int digit = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), digit);
    if (error != std::errc() || end != name.data() + name.size() || digit < 0 || digit > 9) return std::nullopt;
    return digit;
}
}  // namespace

void ParentalGateMath::OnCreate() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(object());
        return;
    }
    instance = engine::RefTo(this);
    object().KeepAcrossLoads();
    if (!canvasGroup) {
        ParentalGateView view = ParentalGateView::Build(object());
        canvasGroup = view.canvasGroup;
        popupTransform = view.popupTransform;
        taskLabel = view.taskLabel;
        numberButtons = view.numberButtons;
        closeButton = view.closeButton;
        layerCloseButton = view.layerCloseButton;
    }
    BindKeys();
}

void ParentalGateMath::BindKeys() {
    engine::Ref<ParentalGateMath> self = engine::RefTo(this);
    for (const auto& key : numberButtons) {
        if (!key) continue;
        auto digit = DigitOf(key->object().Name());
        if (!digit) continue;
        key->OnClick().AddListener([self, d = *digit] {
            if (auto* gate = self.Get()) gate->Input(d);
        });
    }
    for (const auto& key : {closeButton, layerCloseButton}) {
        if (!key) continue;
        key->OnClick().AddListener([self] {
            if (auto* gate = self.Get()) gate->Close();
        });
    }
}

void ParentalGateMath::Show(Action callbackOnSuccess, Action callbackOnFail, bool withAnimation) {
    ++_showing;
    isPopupShown = true;
    GenerateMathTask();
    _calbackOnSuccess = std::move(callbackOnSuccess);
    _calbackOnFailure = std::move(callbackOnFail);
    if (canvasGroup) {
        canvasGroup->SetAlpha(1);
        canvasGroup->SetBlocksRaycasts(true);
    }
    touchEnabled = false;
    if (withAnimation) engine::Forget(EnableTouchAfter(kOpenSeconds, _showing));
    else touchEnabled = true;
}

void ParentalGateMath::Input(int digit) {
    if (!isPopupShown || !touchEnabled) return;
    input = input <= 0 ? digit : input * 10 + digit;
    ShowTask();
    if (input == _leftNumber + _rightNumber || input >= 10) Answer(input);
}

void ParentalGateMath::Answer(int answer) {
    if (!isPopupShown || !touchEnabled) return;
    if (answer != _leftNumber + _rightNumber) {
        GenerateMathTask();
        return;
    }
    touchEnabled = false;
    engine::Forget(CloseGate(kRightAnswerSeconds, true, _showing));
}

void ParentalGateMath::Close() {
    if (!isPopupShown || !touchEnabled) return;
    touchEnabled = false;
    engine::Forget(CloseGate(0.0f, false, _showing));
}

// Tens from 20 to 70 plus one digit from 1 to 8.
void ParentalGateMath::GenerateMathTask() {
    _leftNumber = 10 * engine::Random::Range(2, 8);
    _rightNumber = engine::Random::Range(1, 9);
    input = -1;
    ShowTask();
}

void ParentalGateMath::ShowTask() {
    if (!taskLabel) return;
    taskLabel->SetText(std::to_string(_leftNumber) + " + " + std::to_string(_rightNumber) + " = " +
                       (input < 0 ? std::string("?") : std::to_string(input)));
}

engine::Task<> ParentalGateMath::EnableTouchAfter(float seconds, std::uint64_t showing) {
    co_await engine::Delay(seconds);
    if (showing == _showing && isPopupShown) touchEnabled = true;
}

engine::Task<> ParentalGateMath::CloseGate(float delay, bool succeeded, std::uint64_t showing) {
    if (delay > 0) co_await engine::Delay(delay);
    co_await engine::Delay(kCloseSeconds);
    if (showing != _showing) co_return;  // opened again meanwhile: that opening owns the callbacks
    // Exactly one callback per opening; taken first, so a callback may open the gate again.
    Action callback = succeeded ? std::move(_calbackOnSuccess) : std::move(_calbackOnFailure);
    _calbackOnSuccess = nullptr;
    _calbackOnFailure = nullptr;
    if (canvasGroup) canvasGroup->SetBlocksRaycasts(false);
    if (callback) callback();
    if (showing != _showing) co_return;
    co_await engine::Delay(kFadeSeconds);
    if (showing != _showing) co_return;
    if (canvasGroup) canvasGroup->SetAlpha(0);
    isPopupShown = false;
}

ENGINE_REGISTER(ParentalGateMath, "Services.ParentalGateMath") {
    t.Base<ParentalGate>();
    t.Field("canvasGroup", &ParentalGateMath::canvasGroup);
    t.Field("popupTransform", &ParentalGateMath::popupTransform);
    t.Field("taskLabel", &ParentalGateMath::taskLabel);
    t.Field("numberButtons", &ParentalGateMath::numberButtons);
    t.Field("closeButton", &ParentalGateMath::closeButton);
    t.Field("layerCloseButton", &ParentalGateMath::layerCloseButton);
    t.Method("Close", &ParentalGateMath::Close);
}

}  // namespace services
