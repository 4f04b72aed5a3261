#pragma once
#include <cstdint>
#include <string>

namespace soak {

struct SoakOptions {
    long events = 2000;             // input events to inject (touches, keys, pause and resume)
    uint64_t seed = 1;              // the one number that makes a run replay
    std::string room = "SoakRoom";  // any room scene: the soak's own or a shipped one
    bool verbose = false;           // print every gesture and the game's log as it goes
};

// Plays a room with seeded random touches and checks it at every quiet point and every
// re-entry. Returns 0 when every check held; otherwise prints the seed and the trace, 1.
int RunSoak(const SoakOptions& options);

}  // namespace soak
