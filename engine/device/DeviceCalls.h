#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct DeviceCall {
    std::string name;
    std::vector<std::string> args;

    bool operator==(const DeviceCall&) const = default;
};

// Every call that would reach the phone's system, with its arguments, in order, so tests can
// see what the game asked for. Any thread.
class DeviceCalls {
public:
    static void Record(std::string_view name, std::vector<std::string> args = {});
    static std::vector<DeviceCall> Log();
    static int Count(std::string_view name);
    static void Clear();
};

}  // namespace engine
