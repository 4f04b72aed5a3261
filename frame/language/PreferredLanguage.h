#pragma once
#include <string>

namespace frame {

// The device's preferred language tag through the platform bridge; empty, with the failure
// logged, when the system call fails, so pickers fall back to English.
std::string PreferredLanguageTag();

}  // namespace frame
