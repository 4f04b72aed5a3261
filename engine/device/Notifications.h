#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // the system's default importance

    bool operator==(const NotificationChannel&) const = default;
};

struct Notification {
    int id = 0;  // 0: Schedule picks one
    std::string channel;
    std::string title;  // may be empty: no title
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTime = 0;       // Unix seconds (UTC)
    std::int64_t repeatSeconds = 0;  // 0: fires once

    bool operator==(const Notification&) const = default;
};

enum class NotificationPermission { NotRequested, Pending, Granted, Denied };

// Local notifications as the phone would keep them. Channels, schedules and the permission
// live in "device/notifications.json" of the persistent data folder, rewritten on every
// change and read on first use, so the next start sees what the last one left. A damaged file
// is logged with its reason, the entries it still holds whole are kept, and it is copied to
// "notifications.json.damaged" (one such copy) before it is next rewritten. Calls are
// recorded in DeviceCalls ("Notifications.Schedule", ...). Main thread.
class Notifications {
public:
    static void RegisterChannel(NotificationChannel channel);  // replaces one of the same id
    static std::vector<NotificationChannel> Channels();

    // Returns the id, or 0 (logged) when the channel is not registered. A notification with
    // the id of a scheduled one replaces it.
    static int Schedule(Notification notification);
    static std::vector<Notification> Scheduled();
    static void CancelAllScheduled();
    // Nothing is ever on screen here; the call is recorded.
    static void CancelAllDisplayed();

    // Pending at once; the answer (granted unless a test says otherwise) comes at the start
    // of the next frame. Once answered it is remembered, and asking again answers at once.
    static void RequestPermission();
    static NotificationPermission Permission();
    static void SetPermissionAnswer(NotificationPermission answer);  // tests

    static std::filesystem::path FilePath();
    // Forgets everything in memory (the file stays), back to the default answer.
    static void Reset();
};

const char* ToString(NotificationPermission permission);  // "not-requested", "pending", "granted", "denied"

}  // namespace engine
