#include "engine/io/Json.h"

namespace engine {

JsonResult<Json::Value> Json::Parse(std::string_view text) {
    try {
        return {Value::parse(text.begin(), text.end()), {}};
    } catch (const Value::exception& e) {
        return {std::nullopt, e.what()};
    }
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
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned: return "integer";
        case Value::value_t::number_float: return "number";
        case Value::value_t::binary: return "binary";
        case Value::value_t::discarded: return "invalid";
    }
    return "invalid";
}

}  // namespace engine
