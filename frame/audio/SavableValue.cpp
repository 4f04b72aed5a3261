/*
 * Turns a bool or float into a fixed byte record and back, and moves the record's Base64 text to
 * and from the preferences. Writing puts a constant prefix, the value bytes and one end byte in a
 * row; reading checks length, prefix and end byte against the same constants before it looks at
 * the value. Both directions share the prefix, so changing a byte of it would make entries stored
 * earlier count as damaged and fall back to their defaults.
 */
#include "frame/audio/SavableValue.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/Preferences.h"

namespace frame {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutInt32(Bytes& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    // Lowest byte first, whatever the machine's own order: 1 becomes 1, 0, 0, 0 and -1 becomes
    // four bytes of 255. The unsigned copy keeps the shifts free of the sign.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void PutName(Bytes& out, std::string_view name) {
    // The length takes a single byte, enough for the names used here, the longest being
    // "System.Boolean" with 14 characters.
    out.push_back(static_cast<std::uint8_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
}

// Everything of the record before the value: header, class record with one primitive member.
Bytes Prefix(std::string_view className, std::uint8_t primitiveType) {
    Bytes out;
    out.push_back(0);  // serialization header
    PutInt32(out, 1);  // root id
    PutInt32(out, -1); // header id
    PutInt32(out, 1);  // major version
    PutInt32(out, 0);  // minor version
    out.push_back(4);  // system class with members and types
    PutInt32(out, 1);  // object id
    PutName(out, className);
    PutInt32(out, 1);  // member count
    PutName(out, "m_value");
    out.push_back(0);  // binary type: primitive
    out.push_back(primitiveType);
    return out;
}

constexpr std::uint8_t kMessageEnd = 11;

const Bytes& BoolPrefix() {
    static const Bytes prefix = Prefix("System.Boolean", 1);
    return prefix;
}

const Bytes& FloatPrefix() {
    static const Bytes prefix = Prefix("System.Single", 11);
    return prefix;
}

// The value bytes when bytes is exactly prefix, valueSize bytes and the end record.
std::optional<std::span<const std::uint8_t>> ValueOf(std::span<const std::uint8_t> bytes, const Bytes& prefix,
                                                      size_t valueSize) {
    // The size is compared first because the steps below rely on it: std::equal reads a full
    // prefix from bytes, and back() needs at least one byte. For a bool that is 51 + 1 + 1 = 53.
    if (bytes.size() != prefix.size() + valueSize + 1) return std::nullopt;
    if (!std::equal(prefix.begin(), prefix.end(), bytes.begin())) return std::nullopt;
    if (bytes.back() != kMessageEnd) return std::nullopt;
    // The result points into the caller's bytes and is valid only as long as they are.
    return bytes.subspan(prefix.size(), valueSize);
}

}  // namespace

std::vector<std::uint8_t> SavableRecord<bool>::Write(bool value) {
    Bytes out = BoolPrefix();
    out.push_back(value ? 1 : 0);
    out.push_back(kMessageEnd);
    return out;
}

std::optional<bool> SavableRecord<bool>::Read(std::span<const std::uint8_t> bytes) {
    auto v = ValueOf(bytes, BoolPrefix(), 1);
    // Write produces only 0 and 1, so a value byte of 2 or more counts as damaged.
    if (!v || (*v)[0] > 1) return std::nullopt;
    return (*v)[0] == 1;
}

std::vector<std::uint8_t> SavableRecord<float>::Write(float value) {
    Bytes out = FloatPrefix();
    auto bits = std::bit_cast<std::uint32_t>(value);
    // The bit pattern is stored lowest byte first, so 1.0f gives 0, 0, 128, 63; Read puts it
    // together in the same order.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    out.push_back(kMessageEnd);
    return out;
}

std::optional<float> SavableRecord<float>::Read(std::span<const std::uint8_t> bytes) {
    auto v = ValueOf(bytes, FloatPrefix(), 4);
    if (!v) return std::nullopt;
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>((*v)[static_cast<size_t>(i)]) << (8 * i);
    float value = std::bit_cast<float>(bits);
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

namespace savable {

std::optional<std::string> ReadText(const std::string& key) {
    // Tells an absent entry, whose default is stored without a warning, from one that is present
    // but unreadable, which is logged as damaged.
    if (!engine::Preferences::HasKey(key)) return std::nullopt;
    // An entry of another type reads as the empty text, which no record matches.
    return engine::Preferences::GetString(key);
}

void WriteText(const std::string& key, const std::string& text) { engine::Preferences::SetString(key, text); }

std::string Encode(const std::vector<std::uint8_t>& bytes) { return engine::Base64::Encode(bytes); }

std::optional<std::vector<std::uint8_t>> Decode(const std::string& text) { return engine::Base64::Decode(text); }

void LogDamaged(const std::string& key, const char* typeName) {
    engine::Log::Warning("Saved value '" + key + "' is not a stored " + typeName +
                         "; the default is used and stored again");
}

}  // namespace savable
}  // namespace frame
