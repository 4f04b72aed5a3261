/*
 * Takes a click through the parental gate to a scene change. OnClick plays the sound, sends the
 * click event and the gate event, then shows the gate with OnGatePassed as its callback.
 * OnGatePassed sends the success event and starts the transition if the scene is in the build.
 * Each missing piece, such as the gate or the transition, ends the path early and leaves the menu
 * as it is.
 */
#include "frame/mainmenu/ForParents.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/task/Routine.h"
#include "engine/ui/Button.h"
#include "frame/audio/AudioPlayer.h"
#include "frame/mainmenu/BuildList.h"
#include "frame/scenes/SceneTransition.h"
#include "services/analytics/SenderEventsTracking.h"
#include "services/analytics/TrackingConstants.h"
#include "services/analytics/TrackingController.h"
#include "services/parentalgate/ParentalGateMath.h"

namespace frame {

ENGINE_REGISTER(ForParents, "WendaKolp.Structure.MainMenu.ForParents") {}

void ForParents::Start() {
    engine::Ref<ForParents> self = engine::RefTo(this);
    if (auto button = GetComponent<engine::Button>()) {
        // The listener holds a reference and checks it on each click, rather than capturing this
        // directly. The token is kept for OnDestroy.
        _clickToken = button->OnClick().AddListener([self] {
            if (auto* forParents = self.Get()) forParents->OnClick();
        });
    }
}

void ForParents::OnDestroy() {
    if (auto button = GetComponent<engine::Button>()) button->OnClick().RemoveListener(_clickToken);
}

// Shared by the gate event and the success event, so both carry the same parameter names. Scene
// and room are read at the time of each call.
std::vector<engine::AnalyticsParameter> ForParents::GateParameters() {
    using services::TrackingController;
    return {{"scene", TrackingController::GetSceneID()},
            {"room", TrackingController::GetRoomID()},
            {"button", std::string(kButtonId)},
            {"item_type", std::string("none")},
            {"item", std::string("none")}};
}

void ForParents::SendEventButtonCliced() {
    services::TrackingController::Instance();
    services::TrackingController::SendEventButtonCliced(kButtonId);
}

void ForParents::OnClick() {
    if (auto player = GetComponent<AudioPlayer>()) player->Play(false);
    SendEventButtonCliced();
    // Sent before the gate is looked up, so this event goes out even when there is no gate to
    // show.
    services::SenderEventsTracking::SendEventsTracking(services::TrackingConstants::PurchaseParentalGate,
                                                       GateParameters());
    auto gate = services::ParentalGateMath::instance;
    if (!gate) {
        engine::Log::Warning("ForParents: there is no parental gate; the parents' area stays closed");
        return;
    }
    engine::Ref<ForParents> self = engine::RefTo(this);
    gate->Show(
        [self] {
            // The answer comes later, so the component is looked up again before it is used.
            if (auto* forParents = self.Get()) forParents->OnGatePassed();
        },
        [] {}, true);
}

void ForParents::OnGatePassed() {
    // Counts a passed gate, not an opened scene: it is sent before the checks that may still stop
    // the load.
    services::SenderEventsTracking::SendEventsTracking(services::TrackingConstants::PurchaseParentalGateSuccess,
                                                       GateParameters());
    // The parents' area may not be built yet: stay on the menu rather than fade into nothing.
    if (!IsSceneInBuild(kSceneName)) {
        engine::Log::Warning(std::string("ForParents: the scene ") + kSceneName + " is not in the build");
        return;
    }
    auto transition = SceneTransition::_instance();
    if (!transition) return;
    engine::Routines::Start(this, transition->LoadSceneAsyncWithTransition(kSceneName, kTransitionSeconds));
}

}  // namespace frame
