#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "world/MiniGame.h"

namespace world {
class EventObject;
}

namespace objects::props {

// A puzzle's completion: its flag, which the room counts, and the steps on success. Progress
// lives for the visit only.
class PuzzleCompletion {
public:
    // Adds the flag to the puzzle's object (one already there is taken) and registers it with the room.
    void Setup(engine::Object puzzle);
    engine::Ref<world::MiniGame> GetMiniGame() const { return _miniGame; }
    bool IsComplited() const { return _miniGame && _miniGame->IsComplited(); }

    // The steps on their own, for puzzles that order them otherwise.
    void SetComplited();
    static bool CountRoomGames();
    static void SendPuzzleCompleted(const std::string& puzzleId);

    // Flag, room count, fireworks (when a prop is given), then "puzzle_completed".
    void Complete(const std::string& puzzleId, world::EventObject* fireworks);

private:
    engine::Ref<world::MiniGame> _miniGame;
};

}  // namespace objects::props
