/*
 * Wraps the nlohmann parser and writer so that bad text comes back as an error string and bad
 * UTF-8 does not stop a write. The kind names made here also go into the messages of the templates
 * in the header.
 */
#include "engine/io/Json.h"

namespace engine {

JsonResult<Json::Value> Json::Parse(std::string_view text) {
    // The parser would stop at a NUL and take what came before it as the whole document.
    if (auto nul = text.find('\0'); nul != std::string_view::npos) {
        return {std::nullopt, "NUL byte at offset " + std::to_string(nul)};
    }
    // Past the limit the callback drops the container unbuilt; the parse itself is iterative.
    bool tooDeep = false;
    auto limit = [&tooDeep](int depth, Value::parse_event_t event, Value&) {
        // The outermost container starts at depth 0, so 512 nested containers pass and the 513th
        // is refused.
        if ((event == Value::parse_event_t::object_start || event == Value::parse_event_t::array_start) &&
            depth >= kMaxDepth) {
            tooDeep = true;
            return false;
        }
        return true;
    };
    try {
        auto value = Value::parse(text.begin(), text.end(), limit);
        // Dropping a container does not fail the parse, which returns a value with that part left
        // out. Without this test such a partial document would pass as complete.
        if (tooDeep) return {std::nullopt, "nested deeper than " + std::to_string(kMaxDepth) + " levels"};
        return {std::move(value), {}};
    } catch (const Value::exception& e) {
        return {std::nullopt, e.what()};
    }
}

// The pointer leads into object itself, so it is good only while object lives and the member is
// not removed.
const Json::Value* Json::Find(const Value& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string Json::Write(const Value& value, int indent) {
    return value.dump(indent, ' ', false, Value::error_handler_t::replace);
}

const char* Json::KindName(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null: return "null";
        case Value::value_t::object: return "object";
        case Value::value_t::array: return "array";
        case Value::value_t::string: return "string";
        case Value::value_t::boolean: return "boolean";
        // Signed and unsigned share one name, since the library picks between them by the number's
        // sign and callers only ask for an integer.
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned: return "integer";
        case Value::value_t::number_float: return "number";
        case Value::value_t::binary: return "binary";
        case Value::value_t::discarded: return "invalid";
    }
    return "invalid";
}

}  // namespace engine
