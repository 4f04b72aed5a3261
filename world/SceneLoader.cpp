/*
 * Leaves the room for the main menu along one path shared by the back key and LoadMainMenu. The
 * first accepted request sets a latch, drops the key subscription and starts Exit, which lets
 * characters wave before it asks the scene manager to load. Start must run first, since it fetches
 * that manager.
 */
#include "world/SceneLoader.h"

#include "engine/scene/Reflection.h"
#include "engine/task/Wait.h"
#include "frame/audio/AudioPlayer.h"
#include "frame/popups/EscapeButtonClickHandler.h"
#include "frame/services/AllServices.h"
#include "objects/Character.h"
#include "objects/CharactersStack.h"
#include "services/analytics/TrackingController.h"

namespace world {

ENGINE_REGISTER(SceneLoader, "WendaKolp.Structure.SceneLoader") {
    t.Field("_blockDuringExit", &SceneLoader::_blockDuringExit);
    t.Method("LoadMainMenu", &SceneLoader::LoadMainMenu);
}

void SceneLoader::Start() {
    frame::EscapeButtonClickHandler::Subscribe([this] { LoadMainMenu(); }, this);
    _scenesManager = frame::AllServices::Container().Single<frame::IScenesManager>();
    _isTaped = false;
    if (_blockDuringExit) _blockDuringExit.SetActive(false);
}

void SceneLoader::OnDestroy() { frame::EscapeButtonClickHandler::Unsubscribe(this); }

void SceneLoader::LoadMainMenu() {
    // A refusal here changes nothing, so a request made while the manager cannot load may be
    // repeated later.
    if (_isTaped || !_scenesManager || !_scenesManager->CanLoadScene()) return;
    _isTaped = true;
    frame::EscapeButtonClickHandler::Unsubscribe(this);
    SendEventButtonCliced();
    engine::Forget(Exit());
    if (_blockDuringExit) _blockDuringExit.SetActive(true);
    if (auto player = GetComponent<frame::AudioPlayer>()) player->Play(false);
}

void SceneLoader::SendEventButtonCliced() {
    services::TrackingController::Instance();
    services::TrackingController::SendEventButtonCliced("btn_home");
}

engine::Task<> SceneLoader::Exit() {
    int waved = 0;
    if (auto stack = objects::CharactersStack::Instance()) {
        for (const auto& character : stack->Characters()) {
            if (waved >= kMaxGoodbyes) break;
            if (!character || !character->object().ActiveInHierarchy() || character->IsInShelf()) continue;
            // Only a goodbye that really starts counts towards the limit, so a character that
            // declines leaves its turn to the next.
            if (character->PlayByeAnim()) ++waved;
        }
    }
    // One wave or three give the same 2 s wait; with none, the menu load follows after 0.1 s.
    co_await engine::Delay(waved > 0 ? kGoodbyeWait : kNoGoodbyeWait);
    if (_scenesManager) {
        engine::Task<> load = _scenesManager->LoadSceneAsync(_scenesManager->MainMenuSceneName());
        engine::Forget(std::move(load));
    }
}

}  // namespace world
