/*
 * Keeps the process-wide table of reflected types and answers look-ups by name, short name and C++
 * type. Add only files a type and marks the table unsealed; the next query that calls Seal
 * resolves every type, flattening what it inherits into the mutable members of TypeInfo. That
 * split lets registrations arrive in any order. A later Add causes a full rebuild at the next such
 * query, so pointers to resolved fields and methods hold only until then.
 */
#include "engine/scene/TypeRegistry.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

struct RegistryState {
    // Owns the types on the heap, so the raw pointers in the maps stay valid when this vector
    // grows.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::unordered_map<std::string, TypeInfo*> byName;
    std::unordered_map<std::string, std::vector<TypeInfo*>> byShortName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    bool sealed = false;
};

RegistryState& R() {
    // Built on the first call, so a static registration in another file can use it however early
    // it runs.
    static RegistryState state;
    return state;
}

std::string ShortNameOf(const std::string& name) {
    auto dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

// Flattens inherited fields and methods. Bases are looked up only now, since the order in
// which static registrations run across files is unknown.
void Resolve(const TypeInfo& type, std::vector<const TypeInfo*>& visiting) {
    // Entries are not removed again, so within one top-level call each type is resolved once. This
    // ends cycles, and a base reached by two routes still has its results from the first.
    if (std::find(visiting.begin(), visiting.end(), &type) != visiting.end()) return;
    visiting.push_back(&type);
    type.allFields.clear();
    type.fieldIndex.clear();
    type.allMethods.clear();
    type.ancestors.clear();

    // An override keeps the slot of the field it hides: with hp and speed inherited in slots 0 and
    // 1, a redeclared hp takes over slot 0 and a new field gets slot 2.
    auto addField = [&](const FieldInfo* info, std::vector<Upcast> upcasts) {
        auto it = type.fieldIndex.find(info->name);
        if (it != type.fieldIndex.end()) {
            // The nearer declaration wins.
            type.allFields[it->second] = {info, std::move(upcasts)};
            return;
        }
        type.fieldIndex[info->name] = type.allFields.size();
        type.allFields.push_back({info, std::move(upcasts)});
    };

    for (const auto& base : type.bases) {
        auto found = R().byType.find(base.type);
        if (found == R().byType.end()) continue;  // an unregistered base has no fields to give
        const TypeInfo& b = *found->second;
        Resolve(b, visiting);
        type.ancestors.push_back(&b);
        for (auto* a : b.ancestors) type.ancestors.push_back(a);
        for (const auto& f : b.allFields) {
            // The step to the direct base comes first, since Adjust applies the chain front to
            // back. With C derived from B and B from A, a field of A carries C to B, then B to A.
            std::vector<Upcast> chain{base.upcast};
            chain.insert(chain.end(), f.upcasts.begin(), f.upcasts.end());
            addField(f.info, std::move(chain));
        }
        for (const auto& [name, m] : b.allMethods) {
            std::vector<Upcast> chain{base.upcast};
            chain.insert(chain.end(), m.upcasts.begin(), m.upcasts.end());
            type.allMethods[name] = {m.info, std::move(chain)};
        }
    }
    // Own members come last so that they replace inherited ones. The entries point into
    // type.fields and type.methods, which must not change afterwards.
    for (const auto& f : type.fields) addField(&f, {});
    for (const auto& m : type.methods) type.allMethods[m.name] = {&m, {}};
}

void Seal() {
    auto& r = R();
    if (r.sealed) return;
    r.sealed = true;
    for (auto& t : r.types) {
        std::vector<const TypeInfo*> visiting;
        Resolve(*t, visiting);
    }
    // Checked only now because a record may be registered after the type that holds it. The error
    // does not stop the sealing.
    for (auto& t : r.types) {
        for (const auto& f : t->fields) {
            if (f.recordType && !r.byType.count(std::type_index(*f.recordType))) {
                Log::Error("Reflection: field " + t->name + "." + f.name + " holds an unregistered type " +
                           f.recordType->name());
            }
        }
    }
}

}  // namespace

const std::vector<ResolvedField>& TypeInfo::AllFields() const {
    Seal();
    return allFields;
}

const ResolvedField* TypeInfo::FindField(std::string_view fieldName) const {
    Seal();
    auto it = fieldIndex.find(std::string(fieldName));
    return it == fieldIndex.end() ? nullptr : &allFields[it->second];
}

const ResolvedMethod* TypeInfo::FindMethod(std::string_view methodName) const {
    Seal();
    auto it = allMethods.find(std::string(methodName));
    return it == allMethods.end() ? nullptr : &it->second;
}

bool TypeInfo::DerivesFrom(const TypeInfo& base) const {
    Seal();
    if (&base == this) return true;
    return std::find(ancestors.begin(), ancestors.end(), &base) != ancestors.end();
}

// A refused type is destroyed and null returned. Checking both name and C++ type keeps one
// TypeInfo per type, which lets DerivesFrom compare addresses.
TypeInfo* TypeRegistry::Add(std::unique_ptr<TypeInfo> type) {
    auto& r = R();
    if (r.byName.count(type->name)) {
        Log::Error("Reflection: the type name " + type->name + " is registered twice");
        return nullptr;
    }
    if (r.byType.count(type->type)) {
        Log::Error("Reflection: " + type->name + " registers a C++ type already registered as " +
                   r.byType[type->type]->name);
        return nullptr;
    }
    type->shortName = ShortNameOf(type->name);
    TypeInfo* raw = type.get();
    r.types.push_back(std::move(type));
    r.byName[raw->name] = raw;
    r.byShortName[raw->shortName].push_back(raw);
    r.byType[raw->type] = raw;
    r.sealed = false;
    return raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& r = R();
    Seal();
    std::string key(name);
    if (auto it = r.byName.find(key); it != r.byName.end()) return it->second;
    // A short name works only while it is unique: once two types end in ".Cell", looking up "Cell"
    // finds nothing unless that is some type's full name.
    if (auto it = r.byShortName.find(key); it != r.byShortName.end() && it->second.size() == 1) return it->second[0];
    return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& r = R();
    Seal();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// typeid gives the dynamic type, so a component of an unregistered class gives null even if its
// base is registered.
const TypeInfo* TypeRegistry::Of(const Component& component) { return Find(std::type_index(typeid(component))); }

std::vector<const TypeInfo*> TypeRegistry::FindAllShort(std::string_view shortName) {
    auto& r = R();
    std::vector<const TypeInfo*> out;
    if (auto it = r.byShortName.find(std::string(shortName)); it != r.byShortName.end())
        out.assign(it->second.begin(), it->second.end());
    return out;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    Seal();
    std::vector<const TypeInfo*> out;
    for (auto& t : R().types) out.push_back(t.get());
    return out;
}

}  // namespace engine
