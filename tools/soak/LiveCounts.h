#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace soak {

// What the engine keeps alive: objects, components, routines, task frames and running tweens.
struct LiveCounts {
    size_t objects = 0;
    size_t components = 0;
    size_t routines = 0;
    size_t tasks = 0;
    size_t tweens = 0;
    std::string Text() const;
};

LiveCounts CountLive();

// Watches the live counts at each rest after a re-entry: the first one is the baseline, and a
// later one above it by more than the slack means something piles up per visit or per use.
// Each entry of the tray owns a slot and a shadow, and its object a shelf part: more entries
// than at the baseline are allowed for, since their number is bounded by the room's shelf list.
class GrowthWatch {
public:
    static constexpr size_t kObjectsPerTrayEntry = 3;
    static constexpr size_t kComponentsPerTrayEntry = 8;

    // The lines naming every count past its bound; empty while all stay within.
    std::vector<std::string> Check(const LiveCounts& now, size_t trayEntries = 0);
    bool HasBaseline() const { return _hasBaseline; }
    const LiveCounts& Baseline() const { return _baseline; }
    const LiveCounts& Highest() const { return _highest; }

private:
    bool _hasBaseline = false;
    size_t _baselineEntries = 0;
    LiveCounts _baseline;
    LiveCounts _highest;
};

}  // namespace soak
