#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Small typed settings kept across runs, in one JSON file outside the game's data folder so
// that clearing game data keeps them. Every change is written through at once (atomically);
// the game changes them rarely. Reading a key as another type than it was stored with gives
// the default. A damaged file is logged once and what it still holds whole is read; before the
// next change replaces it, it is copied beside itself as "<file>.damaged" (one such copy).
// A path that is not a file (a folder, a pipe) is logged and never read. Thread-safe.
class Preferences {
public:
    using Path = std::filesystem::path;

    // SANDBOX_PREFS_FILE when set, else $XDG_CONFIG_HOME/sandbox/preferences.json,
    // else ~/.config/sandbox/preferences.json.
    static Path ResolveDefaultFilePath();
    // Switches to the file at path and loads it; tests point this at a folder of their own.
    static void SetFilePath(Path path);
    static Path FilePath();

    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();

    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);

    // False when the value could not be written to disk (it is still kept for this run),
    // or, for SetFloat, when value is not finite.
    static bool SetString(std::string_view key, std::string_view value);
    static bool SetInt(std::string_view key, int value);
    static bool SetFloat(std::string_view key, float value);

    static bool Save();
};

}  // namespace engine
