#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/scene/Reflect.h"
#include "frame/scenes/Room.h"

namespace frame {

// Where a menu character stands, and how large it is, in the window of each room.
class InRoomPositions : public engine::Component {
    ENGINE_REFLECT(InRoomPositions);

public:
    struct InRoomPosition {
        ENGINE_REFLECT(InRoomPosition);
        Room RoomKey = Room::Lobby;
        engine::Vector2 Position;  // world units from the window's position
        engine::Vector3 Scale{1, 1, 1};
    };

    std::vector<InRoomPosition> _positions;

    // The first row of the room: its offset (z 0) and its scale. A room without a row gives
    // no offset and scale 1, with a warning.
    engine::Vector3 GetPosition(Room room) const;
    engine::Vector3 GetScale(Room room) const;

private:
    const InRoomPosition* Find(Room room) const;
};

}  // namespace frame
