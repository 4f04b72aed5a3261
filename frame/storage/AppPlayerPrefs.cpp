/*
 * Maps a section and a key name to one preference key and reads or writes a string, int or float
 * under it. Each typed call builds the key through GetKey, goes to the engine's preferences and
 * logs what it read or wrote; AddString is a read followed by a write. The only state held here is
 * isDebug, which changes every key. Set it before the first access, because a value stored under
 * one setting is looked up under a different key once the version text is added.
 */
#include "frame/storage/AppPlayerPrefs.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/io/AppInfo.h"
#include "engine/io/Preferences.h"

namespace frame {

using engine::Log;
using engine::Preferences;

// Without a precision argument std::to_chars gives the shortest text that round-trips, which fits
// easily in 32 characters. It writes no terminating zero, so the string is cut at r.ptr.
std::string FormatFloat(float value) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// With the product name "My App", Core, Meta and isDebug off, the text after the fixed prefix is
// [MyApp]-[Core]-[Meta]-[]. Changing any piece of this layout makes earlier stored values
// unreachable.
std::string AppPlayerPrefs::GetKey(AppSection section, AppStorageKey key) {
    std::string product = engine::AppInfo::ProductName();
    std::erase(product, ' ');
    std::string out = "WendaKolp-[";
    out += product;
    out += "]-[";
    out += ToString(section);
    out += "]-[";
    out += ToString(key);
    out += "]-[";
    // The last pair of brackets is written even without a version, so the key has the same number
    // of parts in both modes.
    if (isDebug) out += engine::AppInfo::Version();
    out += ']';
    return out;
}

std::string AppPlayerPrefs::GetString(AppSection section, AppStorageKey key, const std::string& defaultValue) {
    std::string k = GetKey(section, key);
    std::string value = Preferences::HasKey(k) ? Preferences::GetString(k, defaultValue) : defaultValue;
    Log::Message("AppPlayerPrefs =[GetString]= Key: " + k + " value: " + value);
    return value;
}

void AppPlayerPrefs::SetString(AppSection section, AppStorageKey key, const std::string& value) {
    std::string k = GetKey(section, key);
    Log::Message("AppPlayerPrefs =[SetString]= Key: " + k + " value: " + value);
    Preferences::SetString(k, value);
}

int AppPlayerPrefs::GetInt(AppSection section, AppStorageKey key, int defaultValue) {
    std::string k = GetKey(section, key);
    int value = Preferences::GetInt(k, defaultValue);
    Log::Message("AppPlayerPrefs =[GetInt]= Key: " + k + " value: " + std::to_string(value));
    return value;
}

void AppPlayerPrefs::SetInt(AppSection section, AppStorageKey key, int value) {
    std::string k = GetKey(section, key);
    Log::Message("AppPlayerPrefs =[SetInt]= Key: " + k + " value: " + std::to_string(value));
    Preferences::SetInt(k, value);
}

float AppPlayerPrefs::GetFloat(AppSection section, AppStorageKey key, float defaultValue) {
    std::string k = GetKey(section, key);
    float value = Preferences::GetFloat(k, defaultValue);
    Log::Message("AppPlayerPrefs =[GetFloat]= Key: " + k + " value: " + FormatFloat(value));
    return value;
}

void AppPlayerPrefs::SetFloat(AppSection section, AppStorageKey key, float value) {
    std::string k = GetKey(section, key);
    Log::Message("AppPlayerPrefs =[SetFloat]= Key: " + k + " value: " + FormatFloat(value));
    Preferences::SetFloat(k, value);
}

// Stored "a," plus part "b" becomes "a,b,", so a reader has to expect a trailing comma. When
// nothing is stored yet, the default is written along with the first part: default "x," and part
// "a" store "x,a,".
void AppPlayerPrefs::AddString(AppSection section, AppStorageKey key, const std::string& partValue,
                               const std::string& defaultValue) {
    std::string k = GetKey(section, key);
    std::string current = Preferences::HasKey(k) ? Preferences::GetString(k, defaultValue) : defaultValue;
    Preferences::SetString(k, current + partValue + ",");
}

}  // namespace frame
