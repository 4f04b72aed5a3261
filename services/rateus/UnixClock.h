#pragma once
#include <cstdint>
#include <optional>

namespace services {

// The wall clock the app services read, in Unix seconds. Tests may fix it; the engine's reset
// lets it run again.
class UnixClock {
public:
    static std::int64_t Now();
    static void SetOverride(std::optional<std::int64_t> seconds);
};

}  // namespace services
