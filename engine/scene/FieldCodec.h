/*
 * Maps C++ field types to the code that parses, applies, writes and copies them, chosen at compile
 * time through template specialisation. Parse yields an intermediate form, and Apply turns it into
 * the field's value later. For plain values the two forms are the same, while references to
 * objects and components stay slot numbers until an apply context can resolve them. Lists and
 * records are built from the codecs of what they contain, so nesting needs no extra code. Work
 * that does not depend on the template type is left to the plain functions in the codec namespace.
 */
#pragma once
// How each kind of field is read from JSON, set on an instance, written back and copied.
// Codec<V> is picked by the field's C++ type; registered records (plain structs with
// ENGINE_REFLECT) use the primary template.
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/Assets.h"
#include "engine/scene/DataAsset.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/TemplateRef.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/WiredEvent.h"

namespace engine {

// One parsed assignment waiting for an instance. ApplyFields takes the list as const, so it can be
// applied to several instances in turn.
struct CompiledField {
    const ResolvedField* field = nullptr;
    FieldApply apply;
};
using CompiledFields = std::vector<CompiledField>;

namespace codec {

using nlohmann::json;

// The readers share one contract: nullopt means the context has already been given the error, so a
// caller returns without adding its own.
std::optional<bool> ReadBool(const json& value, ParseContext& context);
// Both bounds are inclusive and appear in the error text.
std::optional<int64_t> ReadInteger(const json& value, ParseContext& context, int64_t min, int64_t max);
std::optional<uint64_t> ReadUnsigned(const json& value, ParseContext& context, uint64_t max);
std::optional<double> ReadNumber(const json& value, ParseContext& context);
std::optional<std::string> ReadString(const json& value, ParseContext& context);
// A path string; null reads as the empty path.
std::optional<std::string> ReadPath(const json& value, ParseContext& context);
std::optional<Vector2> ReadVector2(const json& value, ParseContext& context);
std::optional<Vector3> ReadVector3(const json& value, ParseContext& context);
std::optional<Color> ReadColor(const json& value, ParseContext& context);
std::optional<Quaternion> ReadQuaternion(const json& value, ParseContext& context);
std::optional<Rect> ReadRect(const json& value, ParseContext& context);
std::optional<Curve> ReadCurve(const json& value, ParseContext& context);
json WriteVector2(Vector2 value);
json WriteVector3(Vector3 value);
json WriteColor(Color value);
json WriteQuaternion(Quaternion value);
json WriteRect(Rect value);
json WriteCurve(const Curve& value);
json WritePath(const std::string& path);

// Fields of a registered type, given as a JSON object of field name to value.
std::optional<CompiledFields> ParseFields(const TypeInfo& type, const json& fields, ParseContext& context);
// Expects a list that ParseFields made for the type of the instance; the untyped pointer cannot be
// checked here.
void ApplyFields(const CompiledFields& fields, void* instance, ApplyContext& context);
json WriteFields(const TypeInfo& type, const void* instance, WriteContext& context);
void CopyFields(const TypeInfo& type, const void* from, void* to, CopyContext& context);

// The record functions take a type_info because the templates know only the C++ type; they find
// the registered entry at run time.
std::optional<CompiledFields> ParseRecord(const std::type_info& type, const json& value, ParseContext& context);
json WriteRecord(const std::type_info& type, const void* instance, WriteContext& context);
void CopyRecord(const std::type_info& type, const void* from, void* to, CopyContext& context);

// The registered name of a type, or its C++ name.
std::string TypeName(const std::type_info& type);
// A data asset by path (null reads as none); fails when it is missing or broken.
std::optional<std::shared_ptr<DataAsset>> ReadDataAsset(const json& value, ParseContext& context);
void FailWrongAsset(const DataAsset& asset, const std::type_info& wanted, ParseContext& context);
bool CheckAssetPath(const std::string& path, bool exists, const char* what, ParseContext& context);
bool CheckTemplatePath(const std::string& path, ParseContext& context);

// Wired events: the event's argument types decide which methods may take the event's own
// arguments.
struct ParsedCall {
    // Slots start at -1, the value the reference codecs below use for no target.
    int objectSlot = -1;
    int componentSlot = -1;
    const ResolvedMethod* method = nullptr;
    bool hasArgument = false;
    std::any argument;  // parsed form
};
// argTypes must point to at least argCount entries, one for each event argument in order.
std::optional<std::vector<ParsedCall>> ParseCalls(const json& value, const std::type_info* const* argTypes,
                                                  size_t argCount, ParseContext& context);
void ApplyCalls(const std::vector<ParsedCall>& parsed, WiredCalls& out, ApplyContext& context);
json WriteCalls(const WiredCalls& calls, WriteContext& context);
void CopyCalls(const WiredCalls& from, WiredCalls& to, CopyContext& context);

template <class T>
struct ComponentTest {
    // A function with a plain Component signature, so its address can be handed to ComponentSlot,
    // which is not told T at compile time. Null never matches, since dynamic_cast of null is null.
    static bool Test(const Component* c) {
        if constexpr (std::is_same_v<T, Component>) return c != nullptr;
        else return dynamic_cast<const T*>(c) != nullptr;
    }
};

// The cast is made at run time because T may be an interface unrelated to Component by
// inheritance; a component that does not implement it gives null.
template <class T>
T* CastComponent(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_same_v<T, Component>) return c;
    else return dynamic_cast<T*>(c);
}

}  // namespace codec

// Only used for the assertion in the primary template, which would otherwise accept smart
// pointers, as they are classes too.
template <class V>
struct IsSmartPointer : std::false_type {};
template <class T>
struct IsSmartPointer<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsSmartPointer<std::unique_ptr<T>> : std::true_type {};

// Registered records (plain structs registered with ENGINE_REGISTER).
template <class V>
struct Codec {
    // Any type without its own specialisation lands here. Fundamental types and raw pointers stop
    // at this assertion; other classes compile and are looked up in the registry when a value is
    // parsed.
    static_assert(std::is_class_v<V>, "this field type has no codec");
    static_assert(!IsSmartPointer<V>::value,
                  "only data assets are held by shared_ptr; use AssetRef<T> for other assets and Ref<T> for components");
    using Parsed = CompiledFields;
    static std::optional<Parsed> Parse(const nlohmann::json& value, ParseContext& context) {
        return codec::ParseRecord(typeid(V), value, context);
    }
    // The parsed form is a nested field list, so fields the JSON leaves out keep the value they
    // have in out.
    static void Apply(const Parsed& parsed, V& out, ApplyContext& context) { codec::ApplyFields(parsed, &out, context); }
    static nlohmann::json Write(const V& value, WriteContext& context) { return codec::WriteRecord(typeid(V), &value, context); }
    static void Copy(const V& from, V& to, CopyContext& context) { codec::CopyRecord(typeid(V), &from, &to, context); }
};

// Values that parse to themselves and copy by assignment.
template <class V>
struct PlainCodec {
    using Parsed = V;
    // Derived codecs supply Parse and Write and inherit these two. Assigning a reference type such
    // as shared_ptr shares its target; nothing is cloned.
    static void Apply(const Parsed& parsed, V& out, ApplyContext&) { out = parsed; }
    static void Copy(const V& from, V& to, CopyContext&) { to = from; }
};

// Kept apart from the integral codec, which excludes bool, so that 0 and 1 are not accepted for
// true and false.
template <>
struct Codec<bool> : PlainCodec<bool> {
    static std::optional<bool> Parse(const nlohmann::json& v, ParseContext& c) { return codec::ReadBool(v, c); }
    static nlohmann::json Write(bool v, WriteContext&) { return v; }
};

template <class V>
    requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct Codec<V> : PlainCodec<V> {
    static std::optional<V> Parse(const nlohmann::json& v, ParseContext& c) {
        if constexpr (std::is_unsigned_v<V>) {
            // The limits of V are checked before the narrowing cast, so the cast cannot change the
            // value: for an 8-bit unsigned field, 255 passes and 256 is reported as out of range.
            auto r = codec::ReadUnsigned(v, c, std::numeric_limits<V>::max());
            if (!r) return std::nullopt;
            return static_cast<V>(*r);
        } else {
            // The signed branch works the same way: an 8-bit field takes -128 to 127.
            auto r = codec::ReadInteger(v, c, std::numeric_limits<V>::min(), std::numeric_limits<V>::max());
            if (!r) return std::nullopt;
            return static_cast<V>(*r);
        }
    }
    static nlohmann::json Write(V v, WriteContext&) { return v; }
};

// Enumerations are authored by their numbers.
template <class V>
    requires std::is_enum_v<V>
struct Codec<V> : PlainCodec<V> {
    using Under = std::underlying_type_t<V>;
    // Reading goes through the codec of the underlying type, which brings its range check along:
    // an enum over an 8-bit unsigned type takes 0 to 255. The number is not compared with the
    // named enumerators.
    static std::optional<V> Parse(const nlohmann::json& v, ParseContext& c) {
        auto r = Codec<Under>::Parse(v, c);
        if (!r) return std::nullopt;
        return static_cast<V>(*r);
    }
    static nlohmann::json Write(V v, WriteContext&) { return static_cast<Under>(v); }
};

// Integer JSON numbers are accepted as well, so 3 and 3.0 both fit a float field.
template <class V>
    requires std::is_floating_point_v<V>
struct Codec<V> : PlainCodec<V> {
    static std::optional<V> Parse(const nlohmann::json& v, ParseContext& c) {
        auto r = codec::ReadNumber(v, c);
        if (!r) return std::nullopt;
        return static_cast<V>(*r);
    }
    static nlohmann::json Write(V v, WriteContext&) { return v; }
};

// Null is an error here, unlike in the path codecs, where it means empty.
template <>
struct Codec<std::string> : PlainCodec<std::string> {
    static std::optional<std::string> Parse(const nlohmann::json& v, ParseContext& c) { return codec::ReadString(v, c); }
    static nlohmann::json Write(const std::string& v, WriteContext&) { return v; }
};

// Stamps out codecs for value types whose reader and writer are already plain functions. The macro
// is undefined after its last use so that it does not leak into files that include this header.
#define ENGINE_PLAIN_CODEC(Type, Read, WriteFn)                                                                  \
    template <>                                                                                                  \
    struct Codec<Type> : PlainCodec<Type> {                                                                      \
        static std::optional<Type> Parse(const nlohmann::json& v, ParseContext& c) { return codec::Read(v, c); } \
        static nlohmann::json Write(const Type& v, WriteContext&) { return codec::WriteFn(v); }                  \
    }
ENGINE_PLAIN_CODEC(Vector2, ReadVector2, WriteVector2);
ENGINE_PLAIN_CODEC(Vector3, ReadVector3, WriteVector3);
ENGINE_PLAIN_CODEC(Color, ReadColor, WriteColor);
ENGINE_PLAIN_CODEC(Quaternion, ReadQuaternion, WriteQuaternion);
ENGINE_PLAIN_CODEC(Rect, ReadRect, WriteRect);
ENGINE_PLAIN_CODEC(Curve, ReadCurve, WriteCurve);
#undef ENGINE_PLAIN_CODEC

// The parsed form is a list of the element's parsed form, so a vector of references holds slots
// until it is applied, and vectors of vectors work by recursion.
template <class E>
struct Codec<std::vector<E>> {
    using Parsed = std::vector<typename Codec<E>::Parsed>;
    static std::optional<Parsed> Parse(const nlohmann::json& value, ParseContext& context) {
        Parsed out;
        // Null means an empty list, not an error.
        if (value.is_null()) return out;
        if (!value.is_array()) {
            context.Fail(std::string("expected a list, got ") + value.type_name());
            return std::nullopt;
        }
        out.reserve(value.size());
        bool ok = true;
        for (size_t i = 0; i < value.size(); ++i) {
            // The index scope places an element's error at its position. The loop goes on after a
            // bad element so that the others are checked too, but one failure rejects the whole
            // list.
            ParseContext::Scope scope(context, i);
            auto element = Codec<E>::Parse(value[i], context);
            if (!element) {
                ok = false;
                continue;
            }
            out.push_back(std::move(*element));
        }
        if (!ok) return std::nullopt;
        return out;
    }
    static void Apply(const Parsed& parsed, std::vector<E>& out, ApplyContext& context) {
        // The list replaces the old contents; it is not merged with them.
        out.clear();
        out.reserve(parsed.size());
        for (const auto& p : parsed) {
            // Each element starts from a fresh value, so record fields missing in the JSON get
            // defaults and not leftovers from an earlier element. This requires E to be default
            // constructible.
            E element{};
            Codec<E>::Apply(p, element, context);
            out.push_back(std::move(element));
        }
    }
    static nlohmann::json Write(const std::vector<E>& value, WriteContext& context) {
        auto out = nlohmann::json::array();
        for (const auto& element : value) out.push_back(Codec<E>::Write(element, context));
        return out;
    }
    static void Copy(const std::vector<E>& from, std::vector<E>& to, CopyContext& context) {
        // Built aside and moved in at the end, so the source stays intact even if from and to are
        // the same vector. Copying element by element lets references inside be remapped through
        // the context.
        std::vector<E> copy;
        copy.reserve(from.size());
        for (const auto& element : from) {
            E e{};
            Codec<E>::Copy(element, e, context);
            copy.push_back(std::move(e));
        }
        to = std::move(copy);
    }
};

// Objects of the same file, by local id.
template <>
struct Codec<Object> {
    using Parsed = int;
    // Gives a slot, not an object: the parse context only identifies the target, and the object
    // itself is asked for in Apply. Null becomes -1.
    static std::optional<int> Parse(const nlohmann::json& v, ParseContext& c) {
        if (v.is_null()) return -1;
        return c.ObjectSlot(v);
    }
    // The slot is looked up in the apply context, so the same parsed data can be bound to
    // different sets of objects.
    static void Apply(int slot, Object& out, ApplyContext& c) { out = slot < 0 ? Object() : Object(c.ObjectAt(slot)); }
    static nlohmann::json Write(const Object& v, WriteContext& c) { return v ? c.ObjectRef(v.Id()) : nlohmann::json(); }
    // The id goes through the context, so a copied reference can lead to the counterpart of its
    // target.
    static void Copy(const Object& from, Object& to, CopyContext& c) { to = Object(c.MapObject(from.Id())); }
};

// A transform is referred to by its object, so the slots and ids are those of the Object codec.
template <>
struct Codec<Transform> {
    using Parsed = int;
    static std::optional<int> Parse(const nlohmann::json& v, ParseContext& c) { return Codec<Object>::Parse(v, c); }
    static void Apply(int slot, Transform& out, ApplyContext& c) {
        out = slot < 0 ? Transform() : Transform(c.ObjectAt(slot));
    }
    static nlohmann::json Write(const Transform& v, WriteContext& c) { return v ? c.ObjectRef(v.Id()) : nlohmann::json(); }
    static void Copy(const Transform& from, Transform& to, CopyContext& c) { to = Transform(c.MapObject(from.Id())); }
};

// Components of the same file, by local id (or by an object's id: its first matching
// component). T may be a base class or an interface.
template <class T>
struct Codec<Ref<T>> {
    using Parsed = int;
    // The test function lets the context judge candidates by T without being a template itself,
    // and the type_info identifies the wanted type.
    static std::optional<int> Parse(const nlohmann::json& v, ParseContext& c) {
        if (v.is_null()) return -1;
        return c.ComponentSlot(v, &codec::ComponentTest<T>::Test, typeid(T));
    }
    static void Apply(int slot, Ref<T>& out, ApplyContext& c) {
        // CastComponent passes null through, so a component of another type gives a Ref built from
        // null.
        out = slot < 0 ? Ref<T>() : Ref<T>(codec::CastComponent<T>(c.ComponentAt(slot)));
    }
    static nlohmann::json Write(const Ref<T>& v, WriteContext& c) { return v ? c.ComponentRef(v.Id()) : nlohmann::json(); }
    // Three cases: an empty reference clears the target, one the context can map is redirected to
    // the mapped component, and one without a mapping keeps pointing at the original.
    static void Copy(const Ref<T>& from, Ref<T>& to, CopyContext& c) {
        if (!from) {
            to = {};
        } else if (Component* mapped = c.MapComponent(from.Id())) {
            to = Ref<T>(codec::CastComponent<T>(mapped));
        } else {
            to = from;
        }
    }
};

template <class T>
struct Codec<AssetRef<T>> : PlainCodec<AssetRef<T>> {
    // Existence is checked for the asset kind T while parsing, but only the path is stored; an
    // empty path skips the check and means no asset.
    static std::optional<AssetRef<T>> Parse(const nlohmann::json& v, ParseContext& c) {
        auto path = codec::ReadPath(v, c);
        if (!path) return std::nullopt;
        if (!path->empty() && !codec::CheckAssetPath(*path, Assets::Exists<T>(*path), "asset", c)) return std::nullopt;
        return AssetRef<T>(*path);
    }
    static nlohmann::json Write(const AssetRef<T>& v, WriteContext&) { return codec::WritePath(v.path); }
};

// Data assets, loaded when the file is read: the shared instance of the path.
template <class T>
    requires std::is_base_of_v<DataAsset, T>
struct Codec<std::shared_ptr<T>> : PlainCodec<std::shared_ptr<T>> {
    // Two steps can fail: loading the asset, and matching its concrete type to T. The first
    // reports its own error, so only the mismatch is reported here.
    static std::optional<std::shared_ptr<T>> Parse(const nlohmann::json& v, ParseContext& c) {
        auto asset = codec::ReadDataAsset(v, c);
        if (!asset) return std::nullopt;
        if (!*asset) return std::shared_ptr<T>();
        // The cast pointer shares ownership with the loaded one, so fields naming the same path
        // hold the same instance as long as it stays cached.
        auto typed = std::dynamic_pointer_cast<T>(*asset);
        if (!typed) {
            codec::FailWrongAsset(**asset, typeid(T), c);
            return std::nullopt;
        }
        return typed;
    }
    static nlohmann::json Write(const std::shared_ptr<T>& v, WriteContext&) {
        // Only the path is written, never the asset's values. An asset made in code has an empty
        // path and therefore comes out as null.
        return v ? codec::WritePath(v->Path()) : nlohmann::json();
    }
};

template <>
struct Codec<TemplateRef> : PlainCodec<TemplateRef> {
    // Like an asset reference: a path that is not empty must name an existing template, and only
    // the path is kept.
    static std::optional<TemplateRef> Parse(const nlohmann::json& v, ParseContext& c) {
        auto path = codec::ReadPath(v, c);
        if (!path) return std::nullopt;
        if (!path->empty() && !codec::CheckTemplatePath(*path, c)) return std::nullopt;
        return TemplateRef(*path);
    }
    static nlohmann::json Write(const TemplateRef& v, WriteContext&) { return codec::WritePath(v.path); }
};

template <class... Args>
struct Codec<WiredEventOf<Args...>> {
    using Parsed = std::vector<codec::ParsedCall>;
    static std::optional<Parsed> Parse(const nlohmann::json& v, ParseContext& c) {
        // The extra element keeps the array valid when the event has no arguments, since a
        // zero-length array is not allowed; it stays null and is not counted in the size passed
        // on. Decay strips references and const, so an argument of const std::string& is listed as
        // std::string.
        static const std::type_info* const types[sizeof...(Args) + 1] = {&typeid(std::decay_t<Args>)...};
        return codec::ParseCalls(v, types, sizeof...(Args), c);
    }
    static void Apply(const Parsed& parsed, WiredEventOf<Args...>& out, ApplyContext& c) {
        codec::ApplyCalls(parsed, out, c);
    }
    static nlohmann::json Write(const WiredEventOf<Args...>& v, WriteContext& c) { return codec::WriteCalls(v, c); }
    // Goes through CopyCalls and not plain assignment, so the context is available when the calls
    // are copied.
    static void Copy(const WiredEventOf<Args...>& from, WiredEventOf<Args...>& to, CopyContext& c) {
        codec::CopyCalls(from, to, c);
    }
};

}  // namespace engine
