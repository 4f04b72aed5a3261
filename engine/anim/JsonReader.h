#pragma once
// Internal: strict reading of authored JSON assets with errors that name where they are.
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/io/Json.h"

namespace engine::anim_detail {

class JsonReader {
public:
    using Value = Json::Value;

    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    void Fail(std::string_view where, std::string_view what);

    // Optional members keep field as it is when absent; a wrong kind fails.
    void Number(const Value& object, const char* key, float& field, std::string_view where);
    void Text(const Value& object, const char* key, std::string& field, std::string_view where);
    void Flag(const Value& object, const char* key, bool& field, std::string_view where);
    // "rrggbb" or "rrggbbaa", with or without a leading '#'.
    void Colour(const Value& object, const char* key, Color& field, std::string_view where);
    // A required string member.
    std::string RequiredText(const Value& object, const char* key, std::string_view where);
    // The member as an object or array; null (and failed) when it has another kind, null when absent.
    const Value* Object(const Value& object, const char* key, std::string_view where);
    const Value* Array(const Value& object, const char* key, std::string_view where);

private:
    std::string error_;
};

std::string At(std::string_view where, std::string_view member);
std::string At(std::string_view where, size_t index);

}  // namespace engine::anim_detail

namespace engine::anim_detail {

// The file an asset path names: "<folder>/<name>.json" for a bare name, a path relative to
// the assets folder otherwise (".json" added when it has no extension), absolute paths as they are.
std::string AssetFile(std::string_view path, std::string_view folder);

}  // namespace engine::anim_detail
