#pragma once
#include <string>

#include "frame/storage/AppSection.h"

namespace frame {

// Sectioned preferences: every key is built from the product name, a section and a key name,
// and every access but AddString writes one log line with the key and the value.
class AppPlayerPrefs {
public:
    static inline bool isDebug = false;

    static std::string GetKey(AppSection section, AppStorageKey key);
    static std::string GetString(AppSection section, AppStorageKey key, const std::string& defaultValue);
    static void SetString(AppSection section, AppStorageKey key, const std::string& value);
    static int GetInt(AppSection section, AppStorageKey key, int defaultValue);
    static void SetInt(AppSection section, AppStorageKey key, int value);
    static float GetFloat(AppSection section, AppStorageKey key, float defaultValue);
    static void SetFloat(AppSection section, AppStorageKey key, float value);
    // Appends partValue and "," to the stored list.
    static void AddString(AppSection section, AppStorageKey key, const std::string& partValue,
                          const std::string& defaultValue);
};

// A float as the log lines print it: the shortest text that reads back the same ("1", "0.5").
std::string FormatFloat(float value);

}  // namespace frame
