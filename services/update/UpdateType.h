#pragma once

namespace services {

// What the version service's answer asks of the running build.
enum class UpdateType { None = 0, Soft = 1, Force = 2 };

constexpr const char* ToString(UpdateType type) {
    switch (type) {
        case UpdateType::Soft: return "Soft";
        case UpdateType::Force: return "Force";
        default: return "None";
    }
}

}  // namespace services
