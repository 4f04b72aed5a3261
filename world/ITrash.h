#pragma once

namespace world {

// Marks a bin prop: an object dropped into one of its cells is swallowed, so a vehicle released
// over it is not set up in the room.
class ITrash {
public:
    virtual ~ITrash() = default;
};

}  // namespace world
