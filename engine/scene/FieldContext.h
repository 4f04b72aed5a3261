#pragma once
// The state that field codecs read and write through: where a value sits (for messages), the
// local ids of the object tree being read or written, and the remapping of a copy.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Handle.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

class ParseContext {
public:
    using ComponentTest = bool (*)(const Component*);

    struct Target {
        int objectSlot = -1;     // set when the id names an object
        int componentSlot = -1;  // set when it names a component
        const TypeInfo* type = nullptr;
    };

    explicit ParseContext(std::string file, bool strict = false);

    const std::string& File() const { return file_; }
    bool Strict() const { return strict_; }

    // Messages carry the file, the object path, the component type and the field path.
    void Fail(std::string_view message);
    void Warn(std::string_view message);
    // Unknown names are errors in strict mode and warnings otherwise.
    void Unknown(std::string_view message);
    bool Failed() const { return !errors_.empty(); }
    const std::vector<std::string>& Errors() const { return errors_; }
    const std::vector<std::string>& Warnings() const { return warnings_; }
    std::string Location() const;

    void SetObject(std::string path) { objectPath_ = std::move(path); }
    void SetOwner(std::string typeName) { owner_ = std::move(typeName); }
    void PushField(std::string_view name);
    void PushIndex(size_t index);
    void Pop() { if (!fieldPath_.empty()) fieldPath_.pop_back(); }

    class Scope {
    public:
        Scope(ParseContext& context, std::string_view field) : context_(context) { context_.PushField(field); }
        Scope(ParseContext& context, size_t index) : context_(context) { context_.PushIndex(index); }
        ~Scope() { context_.Pop(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ParseContext& context_;
    };

    // References by local id. Each fails (and returns none) with a message when the id is
    // not in the file or names the wrong kind of thing.
    bool HasTree() const { return hasTree_; }
    std::optional<int> ObjectSlot(const nlohmann::json& id);
    // An id of a component that passes test, or of an object whose first such component is taken.
    std::optional<int> ComponentSlot(const nlohmann::json& id, ComponentTest test, const std::type_info& expected);
    std::optional<Target> EventTarget(const nlohmann::json& id);

    // Filled by the tree reader before any field is parsed.
    void EnableTree() { hasTree_ = true; }
    bool Declare(int localId, Target target);
    void AddObjectComponent(int objectSlot, int componentSlot, const TypeInfo* type);

private:
    std::optional<int> LocalId(const nlohmann::json& id);
    std::string Format(std::string_view message) const;

    std::string file_;
    bool strict_;
    std::string objectPath_;
    std::string owner_;
    std::vector<std::string> fieldPath_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
    bool hasTree_ = false;
    std::unordered_map<int, Target> ids_;
    std::vector<std::vector<std::pair<int, const TypeInfo*>>> objectComponents_;
};

class ApplyContext {
public:
    ObjectId ObjectAt(int slot) const { return objects[static_cast<size_t>(objectBase + slot)]; }
    Component* ComponentAt(int slot) const { return components[static_cast<size_t>(componentBase + slot)]; }

    std::vector<ObjectId> objects;
    std::vector<Component*> components;
    int objectBase = 0;
    int componentBase = 0;
};

class WriteContext {
public:
    // The local id given to a handle, or null (counted as dropped) when it is outside what
    // is being written.
    nlohmann::json ObjectRef(ObjectId id);
    nlohmann::json ComponentRef(ComponentId id);
    int Dropped() const { return dropped_; }

    void AddObject(ObjectId id, int localId) { objects_[id] = localId; }
    void AddComponent(ComponentId id, int localId) { components_[id] = localId; }

private:
    std::unordered_map<ObjectId, int> objects_;
    std::unordered_map<ComponentId, int> components_;
    int dropped_ = 0;
};

class CopyContext {
public:
    // The copy of a handle inside the copied tree; handles outside it stay as they are.
    ObjectId MapObject(ObjectId id) const;
    Component* MapComponent(ComponentId id) const;  // none when outside the tree

    void AddObject(ObjectId from, ObjectId to) { objects_[from] = to; }
    void AddComponent(ComponentId from, Component* to) { components_[from] = to; }

private:
    std::unordered_map<ObjectId, ObjectId> objects_;
    std::unordered_map<ComponentId, Component*> components_;
};

}  // namespace engine
