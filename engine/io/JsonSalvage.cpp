/*
 * Rebuilds a JSON value from parser events, keeping open containers on an explicit stack. A
 * finished value goes into the container on top, or becomes the root when the stack is empty. When
 * the parse stops early, the containers still open are folded into their parents from the
 * innermost outwards, or dropped if they lie too deep.
 */
#include "engine/io/JsonSalvage.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Builds values from the library's event parser, which does not recurse, so a hostile depth
// costs nothing before the limit stops it.
class Builder {
public:
    using Value = Json::Value;

    bool null() { return Add(nullptr); }
    bool boolean(bool v) { return Add(v); }
    bool number_integer(Value::number_integer_t v) { return Add(v); }
    bool number_unsigned(Value::number_unsigned_t v) { return Add(v); }
    bool number_float(Value::number_float_t v, const Value::string_t&) { return Add(v); }
    bool string(Value::string_t& v) { return Add(std::move(v)); }
    bool binary(Value::binary_t& v) { return Add(Value::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Value::object()); }
    bool start_array(std::size_t) { return Open(Value::array()); }
    bool key(Value::string_t& k) {
        // The key waits in its frame until a value arrives, so a document cut right after a key
        // leaves no empty member behind.
        stack_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    // After an error: the containers still open, kept or dropped by depth.
    void Unwind(int keepOpenDepth) {
        // After the pop, the stack's size is the depth of the frame just taken. With keepOpenDepth
        // 1, text cut after {"a":1,"b":{"c":2, drops b at depth 1 and keeps the root at depth 0,
        // giving {"a":1}.
        while (!stack_.empty()) {
            Frame frame = std::move(stack_.back());
            stack_.pop_back();
            if (static_cast<int>(stack_.size()) < keepOpenDepth) Add(std::move(frame.value));
        }
    }

    std::optional<Value> root;

private:
    struct Frame {
        Value value;
        std::string key;
    };

    bool Add(Value v) {
        if (stack_.empty()) {
            if (!root) root = std::move(v);
            return true;
        }
        Frame& top = stack_.back();
        if (top.value.is_array()) top.value.push_back(std::move(v));
        else top.value[top.key] = std::move(v);
        return true;
    }
    bool Open(Value container) {
        // Returning false ends the parse, so the 65th nested container is treated like a syntax
        // error.
        if (stack_.size() >= static_cast<std::size_t>(JsonSalvage::kMaxDepth)) return false;
        stack_.push_back({std::move(container), {}});
        return true;
    }
    bool Close() {
        // The frame must be popped before Add runs, because Add takes the top of the stack as the
        // parent.
        Value v = std::move(stack_.back().value);
        stack_.pop_back();
        return Add(std::move(v));
    }

    std::vector<Frame> stack_;
};

}  // namespace

std::optional<Json::Value> JsonSalvage::Parse(std::string_view text, int keepOpenDepth) {
    Builder builder;
    // Text after a complete document fails too, but the stack is empty by then and the finished
    // root stays as it is.
    if (!Json::Value::sax_parse(text, &builder)) builder.Unwind(keepOpenDepth);
    return std::move(builder.root);
}

}  // namespace engine
