#pragma once
#include <array>
#include <string_view>

namespace frame {

// The rooms of the house. A room's scene bears its member's name exactly.
enum class Room { Lobby = 0, Bedroom = 1, Classroom = 2, Kitchen = 3, Playroom = 4, Dev = 5 };

// Member names in declaration order.
inline constexpr std::array<std::string_view, 6> kRoomNames{"Lobby", "Bedroom", "Classroom", "Kitchen", "Playroom", "Dev"};

constexpr std::string_view ToString(Room room) { return kRoomNames[static_cast<size_t>(room)]; }

}  // namespace frame
