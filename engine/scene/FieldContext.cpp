/*
 * Keeps the bookkeeping that turns JSON references into slots, handles into local ids, and
 * originals into copies. On reading, every id and component is registered first through Declare
 * and AddObjectComponent; only then can ObjectSlot, ComponentSlot and EventTarget resolve a
 * reference, all by way of LocalId. Failures don't throw: they are collected with the location
 * current at that moment, and the lookup returns nothing.
 */
#include "engine/scene/FieldContext.h"

#include <map>

#include "engine/core/Component.h"
#include "engine/io/Json.h"
#include "engine/scene/FieldCodec.h"

namespace engine {
namespace {

// Whether components of a type pass a cast test: answered once per pair on a fresh instance
// that is never attached to an object.
bool Accepts(const TypeInfo* type, ParseContext::ComponentTest test) {
    // The test is a plain function pointer, so it can be part of the key. A null type, or one
    // without a creator, is remembered as false.
    static std::map<std::pair<const TypeInfo*, ParseContext::ComponentTest>, bool> memo;
    auto key = std::make_pair(type, test);
    if (auto it = memo.find(key); it != memo.end()) return it->second;
    bool ok = false;
    if (type && type->createComponent) {
        auto sample = type->createComponent();
        ok = test(sample.get());
    }
    memo[key] = ok;
    return ok;
}

}  // namespace

ParseContext::ParseContext(std::string file, bool strict) : file_(std::move(file)), strict_(strict) {}

void ParseContext::PushField(std::string_view name) { fieldPath_.emplace_back(name); }
// The leading bracket is what Location looks for to glue an index to the part before it without a
// dot.
void ParseContext::PushIndex(size_t index) {
    std::string part(1, '[');
    part += std::to_string(index);
    part += ']';
    fieldPath_.push_back(std::move(part));
}

// With owner "Light" and parts "colors" and "[2]" under object "/Root/Arm", the result is "file:
// /Root/Arm: Light.colors[2]". With no owner, the first part gets no leading dot.
std::string ParseContext::Location() const {
    std::string out = file_;
    if (!objectPath_.empty()) out += ": " + objectPath_;
    std::string field = owner_;
    for (const auto& part : fieldPath_) {
        if (!part.empty() && part[0] == '[') field += part;
        else field += (field.empty() ? "" : ".") + part;
    }
    if (!field.empty()) out += ": " + field;
    return out;
}

std::string ParseContext::Format(std::string_view message) const { return Location() + ": " + std::string(message); }

// The location is put into the text now, so call this while the Scope of the faulty value is still
// open.
void ParseContext::Fail(std::string_view message) { errors_.push_back(Format(message)); }
void ParseContext::Warn(std::string_view message) { warnings_.push_back(Format(message)); }
void ParseContext::Unknown(std::string_view message) {
    if (strict_) Fail(message);
    else Warn(message);
}

// A JSON null fails here as a non-integer, so a caller that accepts null has to test for it first.
std::optional<int> ParseContext::LocalId(const nlohmann::json& id) {
    if (!hasTree_) {
        Fail("references to objects and components only work inside a scene or template");
        return std::nullopt;
    }
    if (!id.is_number_integer()) {
        Fail(std::string("expected a local id (an integer) or null, got ") + Json::KindName(id));
        return std::nullopt;
    }
    auto n = id.get<int64_t>();
    // The second test catches ids that don't fit an int: 4294967297 narrows to 1 and would
    // otherwise pass as id 1.
    if (!ids_.count(static_cast<int>(n)) || n != static_cast<int>(n)) {
        Fail("dangling reference: nothing in this file has id " + std::to_string(n));
        return std::nullopt;
    }
    return static_cast<int>(n);
}

std::optional<int> ParseContext::ObjectSlot(const nlohmann::json& id) {
    auto local = LocalId(id);
    if (!local) return std::nullopt;
    // LocalId has confirmed the key, so the lookup with [] inserts nothing.
    const Target& t = ids_[*local];
    if (t.objectSlot < 0) {
        Fail("id " + std::to_string(*local) + " is a component (" + t.type->name + "), expected an object");
        return std::nullopt;
    }
    return t.objectSlot;
}

std::optional<int> ParseContext::ComponentSlot(const nlohmann::json& id, ComponentTest test,
                                               const std::type_info& expected) {
    auto local = LocalId(id);
    if (!local) return std::nullopt;
    const Target& t = ids_[*local];
    if (t.componentSlot >= 0) {
        if (Accepts(t.type, test)) return t.componentSlot;
        Fail("id " + std::to_string(*local) + " is a " + t.type->name + ", which is not a " + codec::TypeName(expected));
        return std::nullopt;
    }
    // The list grows only when a component is added, so an object without components may lie past
    // its end.
    if (static_cast<size_t>(t.objectSlot) < objectComponents_.size()) {
        for (auto& [slot, type] : objectComponents_[static_cast<size_t>(t.objectSlot)])
            if (Accepts(type, test)) return slot;
    }
    Fail("object id " + std::to_string(*local) + " has no " + codec::TypeName(expected) + " component");
    return std::nullopt;
}

std::optional<ParseContext::Target> ParseContext::EventTarget(const nlohmann::json& id) {
    auto local = LocalId(id);
    if (!local) return std::nullopt;
    return ids_[*local];
}

// A repeated id returns false and leaves the first target in place.
bool ParseContext::Declare(int localId, Target target) { return ids_.emplace(localId, target).second; }

void ParseContext::AddObjectComponent(int objectSlot, int componentSlot, const TypeInfo* type) {
    if (objectSlot < 0) return;
    // Slots that are skipped get empty lists: adding to slot 4 first makes five entries, 0 to 3 of
    // them empty.
    if (objectComponents_.size() <= static_cast<size_t>(objectSlot)) objectComponents_.resize(static_cast<size_t>(objectSlot) + 1);
    objectComponents_[static_cast<size_t>(objectSlot)].emplace_back(componentSlot, type);
}

nlohmann::json WriteContext::ObjectRef(ObjectId id) {
    if (auto it = objects_.find(id); it != objects_.end()) return it->second;
    ++dropped_;
    return nullptr;
}

nlohmann::json WriteContext::ComponentRef(ComponentId id) {
    if (auto it = components_.find(id); it != components_.end()) return it->second;
    ++dropped_;
    return nullptr;
}

ObjectId CopyContext::MapObject(ObjectId id) const {
    auto it = objects_.find(id);
    return it == objects_.end() ? id : it->second;
}

Component* CopyContext::MapComponent(ComponentId id) const {
    auto it = components_.find(id);
    return it == components_.end() ? nullptr : it->second;
}

}  // namespace engine
