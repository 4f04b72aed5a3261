/*
 * Copies members of parsed JSON objects into typed fields and keeps the first error together with
 * the place it was found. Callers pass that place as where, and the At functions extend it by a
 * member or an index. A failed read leaves its field as it was and reports only through the stored
 * error, so a caller can read a whole object and test Failed() afterwards. AssetFile stands apart
 * and turns an asset name into a file path.
 */
#include "engine/anim/JsonReader.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace engine::anim_detail {

// "bones" and "name" give "bones.name"; at the root, where nothing precedes the member, the dot is
// left out.
std::string At(std::string_view where, std::string_view member) {
    std::string out(where);
    if (!out.empty()) out += '.';
    out += member;
    return out;
}

std::string At(std::string_view where, size_t index) { return std::string(where) + "[" + std::to_string(index) + "]"; }

void JsonReader::Fail(std::string_view where, std::string_view what) {
    if (Failed()) return;  // the first error is the useful one
    // The ": " makes the message non-empty whatever is passed in, and Failed() relies on that.
    error_ = std::string(where) + ": " + std::string(what);
}

void JsonReader::Number(const Value& object, const char* key, float& field, std::string_view where) {
    auto it = object.find(key);
    // Only an absent member is optional: an explicit JSON null is found here and fails the kind
    // check.
    if (it == object.end()) return;
    if (!it->is_number()) return Fail(At(where, key), std::string("expected number, got ") + Json::KindName(*it));
    double v = it->get<double>();
    if (!std::isfinite(v)) return Fail(At(where, key), "not a finite number");
    field = static_cast<float>(v);
}

void JsonReader::Text(const Value& object, const char* key, std::string& field, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_string()) return Fail(At(where, key), std::string("expected string, got ") + Json::KindName(*it));
    field = it->get<std::string>();
}

void JsonReader::Flag(const Value& object, const char* key, bool& field, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return;
    if (!it->is_boolean()) return Fail(At(where, key), std::string("expected boolean, got ") + Json::KindName(*it));
    field = it->get<bool>();
}

void JsonReader::Colour(const Value& object, const char* key, Color& field, std::string_view where) {
    std::string text;
    auto it = object.find(key);
    if (it == object.end()) return;
    Text(object, key, text, where);
    // Also true for an error from an earlier read, in which case field stays untouched.
    if (Failed()) return;
    std::string_view hex = text;
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    bool ok = hex.size() == 6 || hex.size() == 8;
    uint32_t value = 0;
    for (char c : hex) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) ok = false;
        // A bad or overlong text still runs through here; the unsigned value just wraps, and ok
        // discards it below.
        value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c))
                                                       ? c - '0'
                                                       : std::tolower(static_cast<unsigned char>(c)) - 'a' + 10);
    }
    if (!ok) return Fail(At(where, key), "expected a colour as rrggbb or rrggbbaa");
    // Six digits mean opaque: ff8000 becomes ff8000ff.
    if (hex.size() == 6) value = (value << 8) | 0xffu;
    field = Color::FromHex(value);
}

// Present but empty text is accepted, so an empty result alone does not mean failure.
std::string JsonReader::RequiredText(const Value& object, const char* key, std::string_view where) {
    if (!object.contains(key)) {
        Fail(At(where, key), "missing");
        return {};
    }
    std::string out;
    Text(object, key, out, where);
    return out;
}

const Json::Value* JsonReader::Object(const Value& object, const char* key, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_object()) {
        Fail(At(where, key), std::string("expected object, got ") + Json::KindName(*it));
        return nullptr;
    }
    // Points into the caller's document, so it lasts only as long as that value is left in place.
    return &*it;
}

const Json::Value* JsonReader::Array(const Value& object, const char* key, std::string_view where) {
    auto it = object.find(key);
    if (it == object.end()) return nullptr;
    if (!it->is_array()) {
        Fail(At(where, key), std::string("expected array, got ") + Json::KindName(*it));
        return nullptr;
    }
    return &*it;
}

}  // namespace engine::anim_detail

#include <filesystem>

#include "engine/scene/Assets.h"

namespace engine::anim_detail {

std::string AssetFile(std::string_view path, std::string_view folder) {
    std::filesystem::path p{std::string(path)};
    if (p.is_absolute()) return p.string();
    // A bare name goes into the folder: "hero" in "skeletons" becomes skeletons/hero.json.
    if (path.find('/') == std::string_view::npos) p = std::filesystem::path(std::string(folder)) / p;
    // Any extension counts, so "hero.v2" gets no ".json".
    if (!p.has_extension()) p += ".json";
    return Assets::FullPath(p.string());
}

}  // namespace engine::anim_detail
