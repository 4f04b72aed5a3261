/*
 * Keeps typed key-value settings in memory and mirrors them to one JSON file. Getters and setters
 * load the file on first use, under the store's mutex, and a change is written out at once by
 * saving the whole map again. Loading saves what it can from a damaged file and marks the store,
 * and the next save copies the old file aside before replacing it. If the path holds something
 * other than a regular file, values live in memory only and saving returns false.
 */
#include "engine/io/Preferences.h"

#include "engine/core/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/JsonSalvage.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <variant>

namespace engine {
namespace {

// On disk: {"key": {"t": "int" | "float" | "string", "v": value}, ...}
using Stored = std::variant<int, float, std::string>;

// One instance serves the whole process, and its fields are read and written with mutex held. The
// path stays unset until SetFilePath or the first load supplies it.
struct Store {
    std::mutex mutex;
    std::optional<Preferences::Path> path;
    std::map<std::string, Stored, std::less<>> values;
    bool loaded = false;
    bool damaged = false;  // the file on disk lost entries when read: keep it before overwriting
    bool notAFile = false;  // what is at the path is never read nor replaced
};

Store& TheStore() {
    static Store store;
    return store;
}

std::optional<Stored> ReadEntry(const Json::Value& entry) {
    auto type = Json::Get<std::string>(entry, "t");
    if (!type) return std::nullopt;
    if (*type.value == "int") {
        // Json::Get checks the range, so a stored 3000000000 does not fit an int and the entry
        // counts as damaged.
        if (auto v = Json::Get<int>(entry, "v")) return Stored{*v.value};
    } else if (*type.value == "float") {
        // The check is made on the float, not the double: 1e300 is finite as a double but not as a
        // float, and such an entry is refused.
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
        // JSON numbers are held as doubles, which represent each finite float exactly, so
        // narrowing on the next load gives the same value back.
        Json::Value operator()(float v) const { return {{"t", "float"}, {"v", v}}; }
        Json::Value operator()(const std::string& v) const { return {{"t", "string"}, {"v", v}}; }
    };
    return std::visit(Visitor{}, value);
}

Preferences::Path BackupPath(const Preferences::Path& path) {
    // The suffix is added after the extension: preferences.json becomes preferences.json.damaged
    // in the same folder.
    return Preferences::Path(path.string() + ".damaged");
}

// Callers hold the store's mutex.
void LoadLocked(Store& store) {
    // Set before any return, so a missing file counts as an empty, loaded store and is not looked
    // for again on each call. The other fields are reset because SetFilePath loads into a store
    // that may already hold another file's values.
    store.loaded = true;
    store.damaged = false;
    store.notAFile = false;
    store.values.clear();
    if (!store.path) store.path = Preferences::ResolveDefaultFilePath();
    const auto& path = *store.path;
    if (!Files::Exists(path)) return;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // A folder or a pipe: reading could fail or block, and nothing can be saved there.
        Log::Warning("Preferences file '" + path.string() + "' is not a file; preferences last for this run only");
        store.notAFile = true;
        return;
    }

    auto text = Files::ReadText(path);
    // A file that exists but cannot be read takes the same path as broken JSON: no entries, and
    // marked as damaged.
    auto parsed = text ? Json::Parse(*text) : JsonResult<Json::Value>{std::nullopt, "unreadable"};
    Json::Value entries = Json::Value::object();
    std::string why;
    if (parsed && parsed.value->is_object()) {
        entries = std::move(*parsed.value);
    } else {
        why = !parsed ? parsed.error : std::string("not a JSON object");
        // Entries written whole before the damage are still good.
        auto salvaged = text ? JsonSalvage::Parse(*text, 1) : std::nullopt;
        // Depth 1 keeps the unfinished outer object but drops an entry that was cut in the middle.
        // If the salvaged root is not an object, entries stays empty.
        if (salvaged && salvaged->is_object()) entries = std::move(*salvaged);
        store.damaged = true;
    }
    int dropped = 0;
    for (auto& [key, entry] : entries.items()) {
        if (auto value = ReadEntry(entry)) {
            store.values.emplace(key, std::move(*value));
        } else {
            ++dropped;
        }
    }
    // Valid JSON with bad entries also needs the backup, since the next save writes only the
    // entries that were accepted.
    if (dropped > 0) store.damaged = true;
    if (!why.empty()) {
        Log::Warning("Preferences file '" + path.string() + "' is damaged (" + why + "); " +
                     std::to_string(store.values.size()) + " entries recovered, the file is kept as '" +
                     BackupPath(path).filename().string() + "' when next saved");
    } else if (dropped > 0) {
        Log::Warning("Preferences file '" + path.string() + "' had " + std::to_string(dropped) +
                     " damaged entries; they were dropped, the file is kept as '" +
                     BackupPath(path).filename().string() + "' when next saved");
    }
}

// The caller must hold the mutex and keep it while using the result. The mutex is not recursive,
// so code running under it must not call the public Preferences methods.
Store& Loaded() {
    auto& store = TheStore();
    if (!store.loaded) LoadLocked(store);
    return store;
}

// One backup: a later damage replaces an earlier one.
void KeepDamagedLocked(Store& store) {
    if (!store.damaged) return;
    // Cleared so that one load leads to at most one copy; a later save would otherwise put the
    // already rewritten file over the backup. A failed copy is logged and does not stop the save.
    store.damaged = false;
    std::error_code ec;
    std::filesystem::copy_file(*store.path, BackupPath(*store.path), std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) Log::Error("Damaged preferences file '" + store.path->string() + "' could not be kept: " + ec.message());
}

bool SaveLocked(Store& store) {
    if (store.notAFile) return false;  // logged when loaded
    // Must run before WriteText, which replaces the file the backup is taken from.
    KeepDamagedLocked(store);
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
    // Types are not converted: a key stored as an int gives the fallback when read as a float. The
    // value is returned as a copy, made while the lock is still held.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    return fallback;
}

// The new value replaces the old one whatever its type. Memory is changed before the save, so
// after a false result the value still holds for this run but is not on disk.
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
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules ask, and the search
    // goes on to HOME.
    if (auto xdg = fromEnvironment("XDG_CONFIG_HOME"); xdg && xdg->is_absolute()) {
        return *xdg / "sandbox" / "preferences.json";
    }
    if (auto home = fromEnvironment("HOME")) return *home / ".config" / "sandbox" / "preferences.json";
    // Without HOME the file goes beside the data folder, not in it: with
    // SANDBOX_DATA_DIR=/data/game it is /data/sandbox-preferences.json.
    return Files::ResolveDefaultPersistentPath().parent_path() / "sandbox-preferences.json";
}

void Preferences::SetFilePath(Path path) {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.path = std::move(path);
    // Loads at once instead of on next use, replacing whatever was in memory with the new file's
    // entries.
    LoadLocked(store);
}

Preferences::Path Preferences::FilePath() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Going through Loaded fills in the default path if none was set, so asking for the path may
    // also read the file.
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
    // An absent key is already the wanted result, so nothing is written.
    if (it == values.end()) return true;
    values.erase(it);
    return SaveLocked(store);
}

bool Preferences::DeleteAll() {
    auto& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Loading before clearing matters: it finds out whether the file is damaged, and so whether
    // the save must keep a copy first.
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
    // JSON has no form for infinity or NaN. The library would write null, and the next load would
    // drop the entry as damaged.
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
