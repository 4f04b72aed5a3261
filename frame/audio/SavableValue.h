#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace frame {

// The stored form of one saved value: a boxed primitive in the fixed binary record layout
// (53 bytes for a bool, 55 for a float). Only these two layouts are read, byte for byte; no
// general deserializer is involved, so damaged or foreign bytes can only ever give "none".
template <class T>
struct SavableRecord;

template <>
struct SavableRecord<bool> {
    static constexpr const char* kTypeName = "bool";
    static std::vector<std::uint8_t> Write(bool value);
    static std::optional<bool> Read(std::span<const std::uint8_t> bytes);
};

template <>
struct SavableRecord<float> {
    static constexpr const char* kTypeName = "float";
    static std::vector<std::uint8_t> Write(float value);
    // Non-finite values count as damaged: a volume of NaN or infinity would spread into every
    // gain computed from it.
    static std::optional<float> Read(std::span<const std::uint8_t> bytes);
};

namespace savable {
// The plain preference under key, as Base64 text of the record; none when there is no entry.
std::optional<std::string> ReadText(const std::string& key);
void WriteText(const std::string& key, const std::string& text);
std::string Encode(const std::vector<std::uint8_t>& bytes);
std::optional<std::vector<std::uint8_t>> Decode(const std::string& text);
void LogDamaged(const std::string& key, const char* typeName);
}  // namespace savable

// One value under its own plain preference key: loaded when constructed (the default is
// written at first use), stored on every set, with the previous value and a change event.
template <class T>
class SavableValue {
public:
    SavableValue(std::string playerPrefsPath, T defaultValue)
        : playerPrefsPath(std::move(playerPrefsPath)), value(defaultValue), prevValue(defaultValue),
          defaultValue_(defaultValue) {
        if (this->playerPrefsPath.empty()) throw std::invalid_argument("empty playerPrefsPath in savebleValue");
        LoadFromPrefs();
    }

    T Value() const { return value; }
    // Stores and raises OnChanged on every set, also when the value stays the same.
    void SetValue(T newValue) {
        prevValue = value;
        value = newValue;
        SaveToPrefs();
        OnChanged.Invoke();
    }
    T PrevValue() const { return prevValue; }
    const std::string& PlayerPrefsPath() const { return playerPrefsPath; }

    engine::Event<> OnChanged;

    // A stored text that is not exactly this type's record gives the default, is logged and is
    // written again in the sound form.
    void LoadFromPrefs() {
        auto text = savable::ReadText(playerPrefsPath);
        if (!text) {
            SaveToPrefs();
            return;
        }
        std::optional<T> read;
        if (auto bytes = savable::Decode(*text)) read = SavableRecord<T>::Read(*bytes);
        if (read) {
            value = *read;
            return;
        }
        savable::LogDamaged(playerPrefsPath, SavableRecord<T>::kTypeName);
        value = defaultValue_;
        SaveToPrefs();
    }

    void SaveToPrefs() { savable::WriteText(playerPrefsPath, savable::Encode(SavableRecord<T>::Write(value))); }

private:
    std::string playerPrefsPath;
    T value;
    T prevValue;
    T defaultValue_;
};

}  // namespace frame
