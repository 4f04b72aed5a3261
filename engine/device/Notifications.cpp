#include "engine/device/Notifications.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/device/DeviceCalls.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/MainThreadQueue.h"

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

constexpr const char* kFile = "device/notifications.json";

struct State {
    std::mutex mutex;
    bool loaded = false;
    std::uint64_t generation = 0;  // bumped by Reset so late answers of an old run are ignored
    std::vector<NotificationChannel> channels;
    std::vector<Notification> scheduled;
    NotificationPermission permission = NotificationPermission::NotRequested;
    NotificationPermission answer = NotificationPermission::Granted;
};

State& S() {
    static State state;
    return state;
}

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

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

bool ReadState(const Json::Value& root, State& s, std::string& error) {
    if (!root.is_object()) return Fail(error, "expected object");
    std::vector<NotificationChannel> channels;
    std::vector<Notification> scheduled;
    auto channelList = root.find("channels");
    if (channelList != root.end()) {
        if (!channelList->is_array()) return Fail(error, "'channels': expected array");
        for (const auto& v : *channelList) {
            NotificationChannel c;
            if (!v.is_object() || !ReadChannel(v, c, error)) return Fail(error, "channels: " + error);
            channels.push_back(std::move(c));
        }
    }
    auto list = root.find("scheduled");
    if (list != root.end()) {
        if (!list->is_array()) return Fail(error, "'scheduled': expected array");
        for (const auto& v : *list) {
            Notification n;
            if (!v.is_object() || !ReadNotification(v, n, error)) return Fail(error, "scheduled: " + error);
            scheduled.push_back(std::move(n));
        }
    }
    std::string permission = ToString(NotificationPermission::NotRequested);
    if (!Json::Read(root, "permission", permission, error)) return false;
    auto parsed = ParsePermission(permission);
    if (!parsed) return Fail(error, "'permission': unknown value");
    s.channels = std::move(channels);
    s.scheduled = std::move(scheduled);
    s.permission = *parsed;
    return true;
}

void EnsureLoadedLocked(State& s) {
    if (s.loaded) return;
    s.loaded = true;
    auto path = Files::PersistentPath(kFile);
    if (!path || !Files::Exists(*path)) return;
    auto text = Files::ReadText(*path);
    auto parsed = text ? Json::Parse(*text) : JsonResult<Json::Value>{std::nullopt, "unreadable"};
    std::string error = parsed.error;
    if (!parsed || !ReadState(*parsed.value, s, error)) Log::Error("Stored notifications not read, starting without: " + error);
}

void SaveLocked(const State& s) {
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
    bool known = std::any_of(s.channels.begin(), s.channels.end(), [&](const auto& c) { return c.id == notification.channel; });
    if (!known) {
        Log::Error("Notification not scheduled: the channel '" + notification.channel + "' is not registered");
        return 0;
    }
    if (notification.repeatSeconds < 0) notification.repeatSeconds = 0;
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
    if (s.permission == NotificationPermission::Granted || s.permission == NotificationPermission::Denied) return;
    if (s.permission == NotificationPermission::Pending) return;
    s.permission = NotificationPermission::Pending;
    MainThreadQueue::Post([generation = s.generation] {
        auto& state = S();
        std::lock_guard inner(state.mutex);
        if (state.generation != generation || state.permission != NotificationPermission::Pending) return;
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
    s.answer = answer == NotificationPermission::Denied ? answer : NotificationPermission::Granted;
}

std::filesystem::path Notifications::FilePath() {
    return Files::PersistentPath(kFile).value_or(std::filesystem::path());
}

void Notifications::Reset() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.loaded = false;
    ++s.generation;
    s.channels.clear();
    s.scheduled.clear();
    s.permission = NotificationPermission::NotRequested;
    s.answer = NotificationPermission::Granted;
}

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
