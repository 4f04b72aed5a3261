/*
 * Gives the fixed time while an override is set and the engine's time otherwise; an empty override
 * or an engine reset ends the fixing.
 */
#include "services/rateus/UnixClock.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace services {

namespace {
std::optional<std::int64_t> fixed;
const bool kResetRegistered = (engine::Engine::AddResetHook([] { fixed.reset(); }), true);
}  // namespace

std::int64_t UnixClock::Now() { return fixed ? *fixed : engine::Time::UnixSeconds(); }
void UnixClock::SetOverride(std::optional<std::int64_t> seconds) { fixed = seconds; }

}  // namespace services
