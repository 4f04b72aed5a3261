/*
 * Looks up per-room placement in a list of rows. Both getters go through Find and turn a missing
 * row into a neutral value, so callers need no check of their own.
 */
#include "frame/mainmenu/InRoomPositions.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Reflection.h"

namespace frame {

ENGINE_REGISTER(InRoomPositions::InRoomPosition, "WendaKolp.Structure.MainMenu.InRoomPositions.InRoomPosition") {
    t.Field("RoomKey", &InRoomPositions::InRoomPosition::RoomKey);
    t.Field("Position", &InRoomPositions::InRoomPosition::Position);
    t.Field("Scale", &InRoomPositions::InRoomPosition::Scale);
}

ENGINE_REGISTER(InRoomPositions, "WendaKolp.Structure.MainMenu.InRoomPositions") {
    t.Field("_positions", &InRoomPositions::_positions);
}

// Scans from the front, so a later duplicate of a room is ignored. The pointer goes into
// _positions and holds only until that list changes. Each failed search logs, so asking for both
// position and scale warns twice.
const InRoomPositions::InRoomPosition* InRoomPositions::Find(Room room) const {
    for (const auto& row : _positions)
        if (row.RoomKey == room) return &row;
    engine::Log::Warning("InRoomPositions on '" + object().Name() + "' has no row for " + std::string(ToString(room)));
    return nullptr;
}

engine::Vector3 InRoomPositions::GetPosition(Room room) const {
    const InRoomPosition* row = Find(room);
    return row ? engine::Vector3{row->Position.x, row->Position.y, 0} : engine::Vector3{};
}

engine::Vector3 InRoomPositions::GetScale(Room room) const {
    const InRoomPosition* row = Find(room);
    return row ? row->Scale : engine::Vector3{1, 1, 1};
}

}  // namespace frame
