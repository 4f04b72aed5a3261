/*
 * Holds a puzzle's completion flag and runs the steps that follow success. Setup has to come
 * first: without it SetComplited changes nothing, while Complete still counts the room, fires the
 * fireworks and sends the event.
 */
#include "objects/props/PuzzleCompletion.h"

#include "services/analytics/SenderEventsTracking.h"
#include "services/analytics/TrackingController.h"
#include "world/EventObject.h"
#include "world/Level.h"

namespace objects::props {

void PuzzleCompletion::Setup(engine::Object puzzle) {
    if (!puzzle) return;
    _miniGame = puzzle.GetComponent<world::MiniGame>();
    if (!_miniGame) _miniGame = puzzle.AddComponent<world::MiniGame>();
    if (auto level = world::Level::Instance()) level->AddMiniGame(_miniGame);
}

void PuzzleCompletion::SetComplited() {
    if (_miniGame) _miniGame->_isComplited = true;
}

// Also false when there is no level.
bool PuzzleCompletion::CountRoomGames() {
    auto level = world::Level::Instance();
    return level && level->CheckGamesIsComplited();
}

void PuzzleCompletion::SendPuzzleCompleted(const std::string& puzzleId) {
    services::SenderEventsTracking::SendEventsTracking(
        "puzzle_completed", {{"scene", services::TrackingController::GetSceneID()},
                             {"room", services::TrackingController::GetRoomID()},
                             {"puzzle", puzzleId}});
}

// The flag goes up before the count, so the count can already include this puzzle. The count's
// result is dropped; a caller that needs it uses CountRoomGames directly.
void PuzzleCompletion::Complete(const std::string& puzzleId, world::EventObject* fireworks) {
    SetComplited();
    CountRoomGames();
    if (fireworks) fireworks->InvokeFireworksEvent();
    SendPuzzleCompleted(puzzleId);
}

}  // namespace objects::props
