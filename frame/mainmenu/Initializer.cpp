/*
 * Prepares the device and the sound when the menu is created, then listens for the back key.
 * OnCreate applies the settings and may show the rate-us popup. Start subscribes to the back key
 * and OnDestroy takes the subscription away. ShowPopup yields to popups that are already up.
 */
#include "frame/mainmenu/Initializer.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/Reflection.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/popups/ThematicPopUp.h"
#include "services/parentalgate/ParentalGateMath.h"
#include "services/rateus/RateUs.h"

namespace frame {

ENGINE_REGISTER(Initializer, "WendaKolp.Structure.MainMenu.Initializer") {
    t.Field("_quitGame", &Initializer::_quitGame);
    t.Field("_menu", &Initializer::_menu);
}

namespace {
[[maybe_unused]] const bool kResetHookAdded = [] {
    // Quality is static and outlives a menu, so an engine reset puts back the defaults: vSyncCount
    // 1 and antiAliasing 2.
    engine::Engine::AddResetHook([] { Initializer::Quality() = {}; });
    return true;
}();
}  // namespace

Initializer::QualitySettings& Initializer::Quality() {
    static QualitySettings quality;
    return quality;
}

// The limit itself counts as low memory: 2048 MB gives 30 frames a second, 2049 MB gives 60.
int Initializer::FrameRateFor(int memoryMb) { return memoryMb <= kLowMemoryMb ? kLowMemoryFrameRate : kFrameRate; }

void Initializer::OnCreate() {
    engine::Input::SetMultiTouchEnabled(false);
    Quality().vSyncCount = 0;
    Quality().antiAliasing = 0;
    engine::Time::SetTargetFrameRate(FrameRateFor(engine::DeviceProfile::MemoryMb()));

    if (auto snapshot = _menu.Get()) snapshot->TransitionTo(0);
    else engine::Log::Warning("Initializer on '" + object().Name() + "' has no menu snapshot");

    auto rateUs = services::RateUs::instance;
    // The prompt needs a score above 0; with a score of 0 it is not shown.
    if (rateUs && rateUs->GetScore() > 0) rateUs->ShowRateUsPopup(false);
}

void Initializer::Start() {
    // The handler captures this directly, so the subscription must not outlive the component. The
    // second argument is the key that OnDestroy uses to remove it.
    EscapeButtonClickHandler::Subscribe([this] { ShowPopup(); }, this);
}

void Initializer::OnDestroy() { EscapeButtonClickHandler::Unsubscribe(this); }

void Initializer::ShowPopup() {
    auto themed = ThematicPopUp::Instance();
    if (themed && themed->IsPopupShowed) return;
    // The gate takes the back key for itself while it is up.
    auto gate = services::ParentalGateMath::instance;
    if (gate && gate->isPopupShown) return;
    if (auto* popup = _quitGame.Get()) popup->ShowPopup();
}

}  // namespace frame
