#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace engine {
namespace {

// On disk: {"key": {"t": "int" | "float" | "string", "v": value}, ...}
using Stored = std::variant<int, float, std::string>;

struct Store {
    std::mutex mutex;
    std::optional<Preferences::Path> path;
    std::map<std::string, Stored, std::less<>> values;
    bool loaded = false;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::optional<Stored> ReadEntry(const Json::Value& entry) {
    auto type = Json::Get<std::string>(entry, "t");
    if (!type) return std::nullopt;
    if (*type.value == "int") {
        if (auto v = Json::Get<int>(entry, "v")) return Stored{*v.value};
    } else if (*type.value == "float") {
        if (auto v = Json::Get<double>(entry, "v"); v && std::isfinite(static_cast<float>(*v.value))) {
            return Stored{static_cast<float>(*v.value)};
        }
    } else if (*type.value == "string") {
        if (auto v = Json::Get<std::string>(entry, "v")) return Stored{std::move(*v.value)};
    }
    return std::nullopt;
}

Json::Value WriteEntry(const Stored& value) {
    struct Visitor {
        Json::Value operator()(int v) const { return {{"t", "int"}, {"v", v}}; }
        Json::Value operator()(float v) const { return {{"t", "float"}, {"v", v}}; }
        Json::Value operator()(const std::string& v) const { return {{"t", "string"}, {"v", v}}; }
    };
    return std::visit(Visitor{}, value);
}

// Callers hold the store's mutex.
void LoadLocked(Store& store) {
    store.loaded = true;
    store.values.clear();
    if (!store.path) store.path = Preferences::ResolveDefaultFilePath();
    const auto& path = *store.path;
    if (!Files::Exists(path)) return;

    auto text = Files::ReadText(path);
    auto parsed = text ? Json::Parse(*text) : JsonResult<Json::Value>{std::nullopt, "unreadable"};
    if (!parsed || !parsed.value->is_object()) {
        std::string why = !parsed ? parsed.error : std::string("not a JSON object");
        Log::Warning("Preferences file '" + path.string() + "' is damaged and was ignored: " + why);
        return;
    }
    int dropped = 0;
    for (auto& [key, entry] : parsed.value->items()) {
        if (auto value = ReadEntry(entry)) {
            store.values.emplace(key, std::move(*value));
        } else {
            ++dropped;
        }
    }
    if (dropped > 0) {
        Log::Warning("Preferences file '" + path.string() + "' had " + std::to_string(dropped) +
                     " damaged entries; they were dropped");
    }
}

Store& Loaded() {
    auto& store = TheStore();
    if (!store.loaded) LoadLocked(store);
    return store;
}

bool SaveLocked(Store& store) {
    Json::Value root = Json::Value::object();
    for (const auto& [key, value] : store.values) root[key] = WriteEntry(value);
    if (Files::WriteText(*store.path, Json::Write(root, 2) + "\n")) return true;
    Log::Error("Could not save preferences to '" + store.path->string() + "'");
    return false;
}

template <class T>
T GetTyped(std::string_view key, T fallback) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}

bool SetTyped(std::string_view key, Stored value) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) {
        values.emplace(std::string(key), std::move(value));
    } else {
        it->second = std::move(value);
    }
    return SaveLocked(store);
}

}  // namespace

Preferences::Path Preferences::ResolveDefaultFilePath() {
    auto fromEnvironment = [](const char* name) -> std::optional<Path> {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') return std::nullopt;
        return Path(value);
    };
    if (auto file = fromEnvironment("SANDBOX_PREFS_FILE")) return *file;
    if (auto xdg = fromEnvironment("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "sandbox" / "preferences.json";
    }
    if (auto home = fromEnvironment("HOME")) return *home / ".config" / "sandbox" / "preferences.json";
    return Files::ResolveDefaultPersistentPath().parent_path() / "sandbox-preferences.json";
}

void Preferences::SetFilePath(Path path) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.path = std::move(path);
    LoadLocked(store);
}

Preferences::Path Preferences::FilePath() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    return *Loaded().path;
}

bool Preferences::HasKey(std::string_view key) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto& values = Loaded().values;
    return values.find(key) != values.end();
}

bool Preferences::DeleteKey(std::string_view key) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    auto& values = Loaded().values;
    auto it = values.find(key);
    if (it == values.end()) return true;
    values.erase(it);
    return SaveLocked(store);
}

bool Preferences::DeleteAll() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    Loaded().values.clear();
    return SaveLocked(store);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return GetTyped<std::string>(key, std::string(fallback));
}

int Preferences::GetInt(std::string_view key, int fallback) { return GetTyped<int>(key, fallback); }

float Preferences::GetFloat(std::string_view key, float fallback) { return GetTyped<float>(key, fallback); }

bool Preferences::SetString(std::string_view key, std::string_view value) {
    return SetTyped(key, std::string(value));
}

bool Preferences::SetInt(std::string_view key, int value) { return SetTyped(key, value); }

bool Preferences::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::Warning("Preference '" + std::string(key) + "' not set: value is not a finite number");
        return false;
    }
    return SetTyped(key, value);
}

bool Preferences::Save() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    return SaveLocked(store);
}

}  // namespace engine
