/*
 * Keeps notification channels, schedules and the permission in one mutex-guarded State that
 * mirrors a JSON file. Methods that work on the stored data take the lock and run
 * EnsureLoadedLocked first; a change to the lists is followed by SaveLocked, which rewrites the
 * whole file. The permission answer arrives later through MainThreadQueue and carries a generation
 * number that Reset makes stale. Loading takes a damaged file entry by entry and marks it, so that
 * the next save first copies the old file aside.
 */
#include "engine/device/Notifications.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/JsonSalvage.h"
#include "engine/io/MainThreadQueue.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kFile = "device/notifications.json";

struct State {
    // The functions ending in Locked expect this to be held. It is not recursive, so they must not
    // call the public methods that take it.
    std::mutex mutex;
    bool loaded = false;
    bool damaged = false;  // the file lost entries when read: keep it before overwriting
    std::uint64_t generation = 0;  // bumped by Reset so late answers of an old run are ignored
    std::vector<NotificationChannel> channels;
    std::vector<Notification> scheduled;
    NotificationPermission permission = NotificationPermission::NotRequested;
    // What the queued reply will copy into permission; it is not stored in the file.
    NotificationPermission answer = NotificationPermission::Granted;
};

State& S() {
    static State state;
    return state;
}

// Pending is not accepted: SaveLocked never writes it, and a file that says "pending" counts as
// having a bad entry.
std::optional<NotificationPermission> ParsePermission(std::string_view text) {
    for (auto p : {NotificationPermission::NotRequested, NotificationPermission::Granted, NotificationPermission::Denied})
        if (text == ToString(p)) return p;
    return std::nullopt;
}

bool ReadChannel(const Json::Value& v, NotificationChannel& c, std::string& error) {
    return Json::Read(v, "id", c.id, error) && Json::Read(v, "name", c.name, error) &&
           Json::Read(v, "description", c.description, error) && Json::Read(v, "importance", c.importance, error);
}

bool ReadNotification(const Json::Value& v, Notification& n, std::string& error) {
    return Json::Read(v, "id", n.id, error) && Json::Read(v, "channel", n.channel, error) &&
           Json::Read(v, "title", n.title, error) && Json::Read(v, "text", n.text, error) &&
           Json::Read(v, "smallIcon", n.smallIcon, error) && Json::Read(v, "largeIcon", n.largeIcon, error) &&
           Json::Read(v, "fireTime", n.fireTime, error) && Json::Read(v, "repeatSeconds", n.repeatSeconds, error);
}

// Reads root into s entry by entry; false when root is not an object at all. dropped counts
// what could not be read, and problem says why the first of it could not.
bool ReadState(const Json::Value& root, State& s, int& dropped, std::string& problem) {
    // Only the first reason is kept for the log, while the count covers each refused item.
    auto note = [&](std::string why) {
        if (problem.empty()) problem = std::move(why);
        ++dropped;
    };
    if (!root.is_object()) {
        problem = std::string("expected an object, got ") + Json::KindName(root);
        return false;
    }
    // Reads one array by name. An absent member is fine and leaves the list empty; a member that
    // is not an array counts as one dropped entry, however much it holds.
    auto list = [&](const char* name, const auto& read) {
        auto it = root.find(name);
        if (it == root.end()) return;
        if (!it->is_array()) return note(std::string("'") + name + "': expected an array, got " + Json::KindName(*it));
        for (std::size_t i = 0; i < it->size(); ++i) {
            const Json::Value& v = (*it)[i];
            // A bad third channel is reported as "channels[2]: " plus the reason, and the loop
            // goes on, so its neighbours survive.
            std::string where = std::string(name) + "[" + std::to_string(i) + "]: ";
            std::string error;
            if (!v.is_object()) note(where + "expected an object, got " + Json::KindName(v));
            else if (!read(v, error)) note(where + error);
        }
    };
    list("channels", [&s](const Json::Value& v, std::string& error) {
        // Filled as a local first, so an entry that fails halfway is not added to the list.
        NotificationChannel c;
        if (!ReadChannel(v, c, error)) return false;
        s.channels.push_back(std::move(c));
        return true;
    });
    list("scheduled", [&s](const Json::Value& v, std::string& error) {
        Notification n;
        if (!ReadNotification(v, n, error)) return false;
        s.scheduled.push_back(std::move(n));
        return true;
    });
    // Preset so that a root without the member reads as not requested.
    std::string permission = ToString(NotificationPermission::NotRequested);
    std::string error;
    if (!Json::Read(root, "permission", permission, error)) {
        note(error);
    } else if (auto parsed = ParsePermission(permission)) {
        s.permission = *parsed;
    } else {
        note("'permission': unknown value '" + permission + "'");
    }
    return true;
}

std::filesystem::path BackupPath(const std::filesystem::path& path) { return path.string() + ".damaged"; }

void EnsureLoadedLocked(State& s) {
    if (s.loaded) return;
    // Set before the read, so a failed load is not repeated on each call; only Reset allows
    // another.
    s.loaded = true;
    s.damaged = false;
    auto path = Files::PersistentPath(kFile);
    if (!path || !Files::Exists(*path)) return;
    const std::string where = "'" + path->string() + "'";
    std::error_code ec;
    std::optional<std::string> text;
    if (std::filesystem::is_regular_file(*path, ec)) text = Files::ReadText(*path);
    if (!text) {
        Log::Error("Stored notifications " + where + " not read, starting without: not a readable file");
        return;
    }
    auto parsed = Json::Parse(*text);
    // A file cut short still holds the records written whole before the cut.
    std::optional<Json::Value> root = parsed ? std::move(parsed.value) : JsonSalvage::Parse(*text, 2);
    int dropped = 0;
    std::string problem = parsed.error;
    bool read = root && ReadState(*root, s, dropped, problem);
    // Only a complete parse with nothing dropped counts as intact. A file cut short is marked
    // damaged even if each salvaged record reads well, and so is valid JSON with one bad entry.
    if (parsed && read && dropped == 0) return;
    s.damaged = true;
    if (!read) {
        s.channels.clear();
        s.scheduled.clear();
        Log::Error("Stored notifications " + where + " not read, starting without: " + problem);
    } else {
        Log::Error("Stored notifications " + where + " are damaged (" + problem + "); " +
                   std::to_string(s.channels.size()) + " channels and " + std::to_string(s.scheduled.size()) +
                   " schedules recovered, " + std::to_string(dropped) + " entries dropped");
    }
    Log::Message("The damaged file is kept as '" + BackupPath(*path).filename().string() + "' when next stored");
}

// Rewrites the file from s alone. The caller holds the lock and must have loaded first, or entries
// still in the file would be replaced by lists that never held them.
void SaveLocked(State& s) {
    if (auto path = Files::PersistentPath(kFile); path && s.damaged) {
        // One backup: a later damage replaces an earlier one.
        s.damaged = false;
        std::error_code ec;
        // Must run before WriteText below, which replaces the damaged content. The error_code form
        // reports a failed copy in ec instead of throwing.
        std::filesystem::copy_file(*path, BackupPath(*path), std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) Log::Error("Damaged stored notifications could not be kept: " + ec.message());
    }
    Json::Value root = Json::Value::object();
    root["channels"] = Json::Value::array();
    for (const auto& c : s.channels)
        root["channels"].push_back({{"id", c.id}, {"name", c.name}, {"description", c.description}, {"importance", c.importance}});
    root["scheduled"] = Json::Value::array();
    for (const auto& n : s.scheduled) {
        root["scheduled"].push_back({{"id", n.id}, {"channel", n.channel}, {"title", n.title}, {"text", n.text},
                                     {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon},
                                     {"fireTime", n.fireTime}, {"repeatSeconds", n.repeatSeconds}});
    }
    // A request still waiting for its answer is not an answer.
    auto kept = s.permission == NotificationPermission::Pending ? NotificationPermission::NotRequested : s.permission;
    root["permission"] = ToString(kept);
    auto path = Files::PersistentPath(kFile);
    if (!path || !Files::WriteText(*path, Json::Write(root, 2))) Log::Error("Notifications could not be stored");
}

const bool kResetRegistered = (Engine::AddResetHook([] { Notifications::Reset(); }), true);

}  // namespace

void Notifications::RegisterChannel(NotificationChannel channel) {
    DeviceCalls::Record("Notifications.RegisterChannel",
                        {channel.id, channel.name, std::to_string(channel.importance), channel.description});
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    // Replacing in place keeps the channel's position, so registering the same channels at each
    // start does not make the list grow.
    auto it = std::find_if(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != s.channels.end()) *it = std::move(channel);
    else s.channels.push_back(std::move(channel));
    SaveLocked(s);
}

std::vector<NotificationChannel> Notifications::Channels() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    return s.channels;
}

int Notifications::Schedule(Notification notification) {
    DeviceCalls::Record("Notifications.Schedule",
                        {std::to_string(notification.id), notification.channel, notification.title, notification.text,
                         std::to_string(notification.fireTime), std::to_string(notification.repeatSeconds)});
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    // Checked before an id is chosen, so a refused notification changes neither the list nor the
    // file.
    bool known = std::any_of(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == notification.channel; });
    if (!known) {
        Log::Error("Notification not scheduled: the channel '" + notification.channel + "' is not registered");
        return 0;
    }
    // A negative interval is treated as firing once.
    if (notification.repeatSeconds < 0) notification.repeatSeconds = 0;
    // Picks one above the highest scheduled id, with 0 as the floor: ids 3 and 7 give 8, an empty
    // list gives 1. Ids freed by cancelling can come back, since only the current list is
    // searched.
    if (notification.id == 0) {
        int highest = 0;
        for (const auto& n : s.scheduled) highest = std::max(highest, n.id);
        notification.id = highest + 1;
    }
    int id = notification.id;
    auto it = std::find_if(s.scheduled.begin(), s.scheduled.end(), [id](const auto& n) { return n.id == id; });
    if (it != s.scheduled.end()) *it = std::move(notification);
    else s.scheduled.push_back(std::move(notification));
    SaveLocked(s);
    return id;
}

std::vector<Notification> Notifications::Scheduled() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    return s.scheduled;
}

void Notifications::CancelAllScheduled() {
    DeviceCalls::Record("Notifications.CancelAllScheduled");
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    // Nothing to remove means nothing to store, so the file is not rewritten.
    if (s.scheduled.empty()) return;
    s.scheduled.clear();
    SaveLocked(s);
}

void Notifications::CancelAllDisplayed() { DeviceCalls::Record("Notifications.CancelAllDisplayed"); }

void Notifications::RequestPermission() {
    DeviceCalls::Record("Notifications.RequestPermission");
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    // An answer once given stands, and a request already waiting is not queued twice.
    if (s.permission == NotificationPermission::Granted || s.permission == NotificationPermission::Denied) return;
    if (s.permission == NotificationPermission::Pending) return;
    s.permission = NotificationPermission::Pending;
    // The reply takes the same mutex, so it must run after this method has let go of it. It copies
    // the generation to recognise its own run: request, Reset, request again queues two replies,
    // and the first finds a newer number and does nothing.
    MainThreadQueue::Post([generation = s.generation] {
        auto& state = S();
        std::lock_guard inner(state.mutex);
        // Without this check a late reply after Reset would save the emptied lists over the stored
        // file.
        if (state.generation != generation || state.permission != NotificationPermission::Pending) return;
        // The answer is read now, not at the request, so SetPermissionAnswer still counts while
        // the request waits.
        state.permission = state.answer;
        SaveLocked(state);
    });
}

NotificationPermission Notifications::Permission() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoadedLocked(s);
    return s.permission;
}

void Notifications::SetPermissionAnswer(NotificationPermission answer) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Only Denied is taken as given; NotRequested and Pending are not answers and become Granted.
    s.answer = answer == NotificationPermission::Denied ? answer : NotificationPermission::Granted;
}

std::filesystem::path Notifications::FilePath() {
    return Files::PersistentPath(kFile).value_or(std::filesystem::path());
}

void Notifications::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // Makes the next use read the file again; the clears below touch memory only, so stored
    // entries come back.
    s.loaded = false;
    ++s.generation;
    s.channels.clear();
    s.scheduled.clear();
    s.permission = NotificationPermission::NotRequested;
    s.answer = NotificationPermission::Granted;
}

// These spellings are also the file format: ParsePermission matches against them, so changing one
// makes permissions already stored under it unreadable.
const char* ToString(NotificationPermission permission) {
    switch (permission) {
        case NotificationPermission::NotRequested: return "not-requested";
        case NotificationPermission::Pending: return "pending";
        case NotificationPermission::Granted: return "granted";
        case NotificationPermission::Denied: return "denied";
    }
    return "not-requested";
}

}  // namespace engine
