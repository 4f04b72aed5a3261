#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace toolkit {

// A failure on the system side: a missing class, field or method, or an exception the
// system call threw.
class SystemCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A handle to a class or an object on the system side. Handles are released explicitly.
struct SystemRef {
    std::uint32_t id = 0;
    bool IsNone() const { return id == 0; }
    bool operator==(const SystemRef&) const = default;
};

// An argument or a result of a system call: null, an integer, a text or an object.
using SystemValue = std::variant<std::monostate, int, std::string, SystemRef>;

// The bridge to the phone's system objects: class handles by class name (dots or slashes),
// static fields, static and instance methods by name with boxed arguments. This desktop
// build plays the phone's side from the device profile (engine::Phone) and records every
// call in engine::DeviceCalls under "Bridge.*" (a released class handle reads "class <name>").
// Main thread.
class SystemBridge {
public:
    // The class through which the running activity is read, and its static field.
    static constexpr std::string_view kPlayerClass = "sandbox.engine.PlayerActivity";
    static constexpr std::string_view kCurrentActivity = "currentActivity";

    static SystemRef NewClass(std::string_view className);
    static SystemRef NewObject(std::string_view className, std::vector<SystemValue> args = {});
    static SystemValue GetStatic(SystemRef type, std::string_view field);
    static SystemValue CallStatic(SystemRef type, std::string_view method, std::vector<SystemValue> args = {});
    static SystemValue Call(SystemRef object, std::string_view method, std::vector<SystemValue> args = {});
    static void Release(SystemRef handle);

    // Typed reads of a result; a result of another kind is a SystemCallError.
    static int AsInt(const SystemValue& value);
    static std::string AsString(const SystemValue& value);
    static SystemRef AsObject(const SystemValue& value);

    // Tests: every later call naming this field or method fails.
    static void FailOn(std::string_view member);
    // Tests: handles not released yet.
    static int LiveHandles();
    static void Reset();
};

// Releases a handle when the scope ends, failures included.
class SystemRelease {
public:
    explicit SystemRelease(SystemRef handle) : handle_(handle) {}
    ~SystemRelease() { SystemBridge::Release(handle_); }
    SystemRelease(const SystemRelease&) = delete;
    SystemRelease& operator=(const SystemRelease&) = delete;

private:
    SystemRef handle_;
};

}  // namespace toolkit
