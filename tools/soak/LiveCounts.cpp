/*
 * Takes a snapshot of what the engine keeps alive and tells whether it grows between visits to a
 * room. CountLive fills a LiveCounts from the engine's own counters. GrowthWatch::Check keeps the
 * first snapshot it gets as the baseline and measures later ones against it, so it must be called
 * at comparable moments of rest.
 */
#include "tools/soak/LiveCounts.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/task/Routine.h"
#include "engine/task/Task.h"
#include "engine/tween/Tweens.h"

namespace soak {

namespace {

// A visit may differ from the first by what is in flight at the moment it is counted (a poof,
// a temporary floor taken from the pool, a voice line): a few, never a growing number.
size_t Slack(size_t baseline) { return std::max<size_t>(24, baseline / 10); }

}  // namespace

std::string LiveCounts::Text() const {
    return std::to_string(objects) + " objects, " + std::to_string(components) + " components, " + std::to_string(routines) +
           " routines, " + std::to_string(tasks) + " tasks, " + std::to_string(tweens) + " tweens";
}

LiveCounts CountLive() {
    LiveCounts counts;
    counts.objects = engine::World::ObjectCount();
    counts.components = engine::World::ComponentCount();
    counts.routines = engine::Routines::Count();
    counts.tasks = engine::LiveTaskCount();
    // ActiveCount is clamped at zero before the cast, since a negative int would become a huge
    // size_t.
    counts.tweens = static_cast<size_t>(std::max(0, engine::Tweens::ActiveCount()));
    return counts;
}

std::vector<std::string> GrowthWatch::Check(const LiveCounts& now, size_t trayEntries) {
    if (!_hasBaseline) {
        _hasBaseline = true;
        _baseline = _highest = now;
        _baselineEntries = trayEntries;
        return {};
    }
    // Fewer entries than at the baseline give 0 instead of wrapping round, so the bound never
    // drops below the baseline plus slack.
    size_t moreEntries = trayEntries > _baselineEntries ? trayEntries - _baselineEntries : 0;
    std::vector<std::string> lines;
    auto bound = [&](const char* what, size_t first, size_t count, size_t& highest, size_t perEntry = 0) {
        highest = std::max(highest, count);
        // From a baseline of 1000 objects the slack is 100; with two more tray entries the limit
        // is 1106, and 1107 is reported.
        if (count > first + Slack(first) + perEntry * moreEntries)
            lines.push_back(std::string(what) + ": " + std::to_string(count) + " now, " + std::to_string(first) + " at the first re-entry");
    };
    bound("live objects", _baseline.objects, now.objects, _highest.objects, kObjectsPerTrayEntry);
    bound("live components", _baseline.components, now.components, _highest.components, kComponentsPerTrayEntry);
    bound("running routines", _baseline.routines, now.routines, _highest.routines);
    bound("live tasks", _baseline.tasks, now.tasks, _highest.tasks);
    bound("running tweens", _baseline.tweens, now.tweens, _highest.tweens);
    return lines;
}

}  // namespace soak
