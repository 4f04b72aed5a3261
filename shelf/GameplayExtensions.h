#pragma once
#include "engine/core/Object.h"

namespace shelf {

// The band of the screen below the shelf line belongs to the object shelf.
class GameplayExtensions {
public:
    static constexpr float BottomYPosition = -5.35f;

    static bool IsOnBottomScreen(engine::Transform transform) {
        return transform && transform.Position().y <= BottomYPosition;
    }
    static bool IsDragOnBottomScreen(float worldY) { return worldY <= BottomYPosition; }
};

}  // namespace shelf
