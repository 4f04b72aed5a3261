#pragma once
#include <optional>
#include <string_view>

namespace services {

// Where this install stands with the A/B service, stored by member name under
// ABTest/MainABTestStatus; nothing stored reads as NotRequested.
enum class ABTestStatus { NotRequested = 0, Launched = 1, Success = 2, Fail = 3, SuccessFail = 4 };

const char* ToString(ABTestStatus status);
std::optional<ABTestStatus> ParseABTestStatus(std::string_view name);

ABTestStatus ReadABTestStatus();
void WriteABTestStatus(ABTestStatus status);

}  // namespace services
