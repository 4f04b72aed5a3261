#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class DataAsset;
struct ComponentTypeInfo;
class ParseContext;
class ApplyContext;
class WriteContext;
class CopyContext;

enum class TypeKind { Component, DataAsset, Record };

// A parsed field value, ready to be set on an instance of the field's declaring type.
using FieldApply = std::function<void(void* instance, ApplyContext& context)>;

struct FieldInfo {
    std::string name;
    std::function<std::optional<FieldApply>(const nlohmann::json& value, ParseContext& context)> parse;
    std::function<nlohmann::json(const void* instance, WriteContext& context)> write;
    std::function<void(const void* from, void* to, CopyContext& context)> copy;
    const std::type_info* recordType = nullptr;  // set when the field holds registered records
};

// One parameter of a method that wired events call; values travel as std::any of the
// parameter's own type (or, once parsed, of its parsed form).
struct ParamInfo {
    const std::type_info* type = nullptr;
    std::function<std::optional<std::any>(const nlohmann::json& value, ParseContext& context)> parse;
    std::function<std::any(const std::any& parsed, ApplyContext& context)> apply;
    std::function<nlohmann::json(const std::any& value, WriteContext& context)> write;
    std::function<std::any(const std::any& value, CopyContext& context)> copy;
    const void* (*get)(const std::any& value) = nullptr;
};

struct MethodInfo {
    std::string name;
    std::vector<ParamInfo> params;
    std::function<void(void* self, const void* const* args)> invoke;
};

using Upcast = void* (*)(void*);

struct BaseLink {
    std::type_index type;
    Upcast upcast;
};

// A field or method as seen from a derived type: the upcasts lead from the derived instance
// to the type that declared it.
struct ResolvedField {
    const FieldInfo* info = nullptr;
    std::vector<Upcast> upcasts;
    void* Adjust(void* instance) const {
        for (auto up : upcasts) instance = up(instance);
        return instance;
    }
    const void* Adjust(const void* instance) const { return Adjust(const_cast<void*>(instance)); }
};

struct ResolvedMethod {
    const MethodInfo* info = nullptr;
    std::vector<Upcast> upcasts;
    void* Adjust(void* instance) const {
        for (auto up : upcasts) instance = up(instance);
        return instance;
    }
};

// What the registry knows of one reflected type.
struct TypeInfo {
    std::string name;       // qualified: "Sandbox.Gameplay.Cell"
    std::string shortName;  // last part: "Cell"
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);
    std::vector<BaseLink> bases;
    std::vector<FieldInfo> fields;    // declared here, in registration order
    std::vector<MethodInfo> methods;  // declared here

    // Components.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    const ComponentTypeInfo& (*componentType)() = nullptr;
    void* (*fromComponent)(Component*) = nullptr;
    // Data assets.
    std::shared_ptr<DataAsset> (*createAsset)() = nullptr;
    void* (*fromAsset)(DataAsset*) = nullptr;

    bool CanCreate() const { return createComponent || createAsset; }
    // Inherited fields first, then this type's own; a field redeclared here hides the base's.
    const std::vector<ResolvedField>& AllFields() const;
    const ResolvedField* FindField(std::string_view fieldName) const;
    const ResolvedMethod* FindMethod(std::string_view methodName) const;
    // Along the registered bases.
    bool DerivesFrom(const TypeInfo& base) const;

    // Filled when the registry is sealed.
    mutable std::vector<ResolvedField> allFields;
    mutable std::unordered_map<std::string, size_t> fieldIndex;
    mutable std::unordered_map<std::string, ResolvedMethod> allMethods;
    mutable std::vector<const TypeInfo*> ancestors;
};

// Every reflected type of the process, registered at static initialisation.
class TypeRegistry {
public:
    // A qualified name, or a short name that only one registered type has.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Of() { return Find(std::type_index(typeid(T))); }
    // The registered type of a live component, none when its type is not registered.
    static const TypeInfo* Of(const Component& component);
    // Every type whose short name is name (to explain an ambiguous look-up).
    static std::vector<const TypeInfo*> FindAllShort(std::string_view shortName);
    static std::vector<const TypeInfo*> All();

    // Registration (through ENGINE_REGISTER).
    static TypeInfo* Add(std::unique_ptr<TypeInfo> type);
};

}  // namespace engine
