#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class T>
struct JsonResult {
    std::optional<T> value;
    std::string error;  // empty when value is set

    explicit operator bool() const { return value.has_value(); }
};

// JSON over nlohmann::json, without exceptions.
//
// Structs map to named fields through nlohmann's macro, which also supplies defaults for
// absent members:
//     struct Level { std::string name; int stars = 0; };
//     NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Level, name, stars)
//     auto level = Json::TryFrom<Level>(value);   // error text instead of an exception
// When the error must name the member, read the fields one by one with Get or Read.
class Json {
public:
    using Value = nlohmann::json;

    // Containers nest at most this deep: every document may come from outside, and the value's
    // copies and writes recurse once a level.
    static constexpr int kMaxDepth = 512;

    // Text holding a NUL byte is refused, as is nesting past kMaxDepth.
    static JsonResult<Value> Parse(std::string_view text);
    // Never throws: invalid UTF-8 in strings is replaced.
    static std::string Write(const Value& value, int indent = -1);
    static const char* KindName(const Value& value);

    // The member key of object as T. Errors name the key and the kind expected.
    // Integers must be whole numbers in T's range; any number reads as a floating type.
    template <class T>
    static JsonResult<T> Get(const Value& object, std::string_view key);

    // The member key of object by reference, without copying it; none when object is no object
    // or has no such member.
    static const Value* Find(const Value& object, std::string_view key);

    // Like Get, but an absent member leaves field as it is. False (and error set) on a wrong kind.
    template <class T>
    static bool Read(const Value& object, std::string_view key, T& field, std::string& error);

    // value as T; for other types through their from_json.
    template <class T>
    static JsonResult<T> TryFrom(const Value& value);

private:
    template <class T>
    static const char* ExpectedKind();
    template <class T>
    static bool Fits(const Value& value);
};

template <class T>
const char* Json::ExpectedKind() {
    if constexpr (std::is_same_v<T, bool>) return "boolean";
    else if constexpr (std::is_integral_v<T>) return "integer";
    else if constexpr (std::is_floating_point_v<T>) return "number";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else return "value";
}

template <class T>
bool Json::Fits(const Value& value) {
    if constexpr (std::is_same_v<T, Value>) {
        return true;
    } else if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_unsigned()) {
            return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max());
        }
        if (!value.is_number_integer()) return false;
        auto v = value.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            return v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<T>::max();
        } else {
            return v >= std::numeric_limits<T>::min() && v <= std::numeric_limits<T>::max();
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        return value.is_number();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value.is_string();
    } else {
        return true;  // left to from_json
    }
}

template <class T>
JsonResult<T> Json::TryFrom(const Value& value) {
    if (!Fits<T>(value)) {
        return {std::nullopt, std::string("expected ") + ExpectedKind<T>() + ", got " + KindName(value)};
    }
    try {
        return {value.template get<T>(), {}};
    } catch (const std::exception& e) {
        return {std::nullopt, e.what()};
    }
}

template <class T>
JsonResult<T> Json::Get(const Value& object, std::string_view key) {
    if (!object.is_object()) return {std::nullopt, std::string("expected object, got ") + KindName(object)};
    auto it = object.find(key);
    if (it == object.end()) return {std::nullopt, "'" + std::string(key) + "': missing"};
    auto result = TryFrom<T>(*it);
    if (!result) result.error = "'" + std::string(key) + "': " + result.error;
    return result;
}

template <class T>
bool Json::Read(const Value& object, std::string_view key, T& field, std::string& error) {
    if (object.is_object() && !object.contains(key)) return true;
    auto result = Get<T>(object, key);
    if (!result) {
        error = std::move(result.error);
        return false;
    }
    field = std::move(*result.value);
    return true;
}

}  // namespace engine
