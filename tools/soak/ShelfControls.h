#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "tools/soak/SoakInput.h"

namespace world {
class Level;
}

namespace soak {

// The tray's own controls pressed by fingers: the skeleton button opens it, its close button
// closes it, the tabs switch rows, the clean button is tapped (one object back) or held past its
// wait (all back), an object in a slot is tapped (thrown out) or dragged up into the room.
class ShelfControls {
public:
    explicit ShelfControls(SoakInput& input) : in_(input) {}

    // One gesture on the tray; false when the room's tray has no such controls.
    bool Play();

    // The tray is bringing objects back, or a shelf character is still on its way.
    static bool Moving(const world::Level& level);
    // Every object in exactly one place: an object the tray says it holds lies in one of its
    // slots, and an object in a slot is one the tray holds.
    static std::vector<std::string> Faults(const world::Level& level);
    // How many slots the tray's rows hold now.
    static size_t Entries();

private:
    void Press(engine::Object control, int frames);
    bool TapSlot(bool drag);

    SoakInput& in_;
};

}  // namespace soak
