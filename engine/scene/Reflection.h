/*
 * Turns pointers to members into type-erased closures kept in a TypeInfo, so that code holding
 * only a void* can parse, apply, write, copy and call them. ENGINE_REGISTER runs RegisterType at
 * static initialisation; it sets the kind and factories, lets the describer body fill in fields
 * and methods through a TypeBuilder, then hands the TypeInfo to TypeRegistry::Add. Parsing is
 * split from applying: parse only checks JSON and returns a second closure that writes the result
 * into an instance. The void* given to these closures must be the address of the T itself, not of
 * one of its base parts.
 */
#pragma once
// Registering a type for scenes, templates and data assets.
//
//     // Foo.h
//     class Foo : public EventObject {
//         ENGINE_REFLECT(Foo);
//         float _speed = 1;
//         std::vector<Ref<Cell>> _cells;
//     public:
//         void OnClick();
//     };
//
//     // Foo.cpp
//     ENGINE_REGISTER(Foo, "Sandbox.Gameplay.Foo") {
//         t.Base<EventObject>();              // inherits EventObject's registered fields
//         t.Field("_speed", &Foo::_speed);
//         t.Field("_cells", &Foo::_cells);
//         t.Method("OnClick", &Foo::OnClick); // callable from wired events
//     }
//
// Components, data assets (derived from DataAsset) and plain records register the same way.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Object.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/TypeRegistry.h"

namespace engine {

// Lets RecordTypeOf look through lists to the type of their elements.
template <class V>
struct IsVector : std::false_type {};
template <class E>
struct IsVector<std::vector<E>> : std::true_type {};

// Used only while the describer runs. T is the type being registered, and the closures cast their
// void* back to it.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& type) : type_(type) {}

    // A registered base whose fields and methods this type inherits.
    template <class B>
    TypeBuilder& Base() {
        // is_base_of_v is also true for a class and itself, so the second test is what rejects a
        // type named as its own base.
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "Base needs a base class of the type");
        // The base is kept as a type_index and not looked up here, because its own registration
        // may run later: static initialisation order between .cpp files is not fixed. The cast
        // goes through T first since, with several bases, the B part can lie at another address
        // than the T.
        type_.bases.push_back({std::type_index(typeid(B)), [](void* p) -> void* {
                                   return static_cast<B*>(static_cast<T*>(p));
                               }});
        return *this;
    }

    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        // C is deduced as the class that declares the member, so it is a base of T when an
        // inherited member is named.
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or a base of it");
        FieldInfo f;
        f.name = std::move(name);
        f.parse = [member](const nlohmann::json& value, ParseContext& context) -> std::optional<FieldApply> {
            auto parsed = Codec<V>::Parse(value, context);
            if (!parsed) return std::nullopt;
            // The parsed value moves into the closure and is only read there, so one parse can be
            // applied to many instances.
            return FieldApply([member, p = std::move(*parsed)](void* instance, ApplyContext& c) {
                Codec<V>::Apply(p, static_cast<T*>(instance)->*member, c);
            });
        };
        f.write = [member](const void* instance, WriteContext& context) {
            return Codec<V>::Write(static_cast<const T*>(instance)->*member, context);
        };
        f.copy = [member](const void* from, void* to, CopyContext& context) {
            Codec<V>::Copy(static_cast<const T*>(from)->*member, static_cast<T*>(to)->*member, context);
        };
        f.recordType = RecordTypeOf<V>();
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A value reached through a getter and a setter instead of a member.
    template <class V>
    TypeBuilder& Property(std::string name, V (T::*get)() const, void (T::*set)(V)) {
        using Value = std::decay_t<V>;
        FieldInfo f;
        f.name = std::move(name);
        f.parse = [get, set](const nlohmann::json& value, ParseContext& context) -> std::optional<FieldApply> {
            auto parsed = Codec<Value>::Parse(value, context);
            if (!parsed) return std::nullopt;
            return FieldApply([get, set, p = std::move(*parsed)](void* instance, ApplyContext& c) {
                T* self = static_cast<T*>(instance);
                // Apply works on a copy of the current value, not a default one, so whatever the
                // codec leaves untouched is handed back to the setter unchanged.
                Value v = (self->*get)();
                Codec<Value>::Apply(p, v, c);
                (self->*set)(std::move(v));
            });
        };
        f.write = [get](const void* instance, WriteContext& context) {
            return Codec<Value>::Write((static_cast<const T*>(instance)->*get)(), context);
        };
        f.copy = [get, set](const void* from, void* to, CopyContext& context) {
            // The copy is built up in a default value and passed to the setter once, when
            // complete, so the type must be default constructible.
            Value v{};
            Codec<Value>::Copy((static_cast<const T*>(from)->*get)(), v, context);
            (static_cast<T*>(to)->*set)(std::move(v));
        };
        f.recordType = RecordTypeOf<Value>();
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A method wired events may call: no parameter, or one or two of any field kind.
    template <class R, class C, class... A>
    TypeBuilder& Method(std::string name, R (C::*method)(A...)) {
        // Arguments arrive as const references to the decayed types, so a method taking a
        // non-const reference does not compile. A returned value is dropped.
        return AddMethod<C, A...>(std::move(name), [method](T* self, const std::decay_t<A>&... args) {
            (self->*method)(args...);
        });
    }
    template <class R, class C, class... A>
    TypeBuilder& Method(std::string name, R (C::*method)(A...) const) {
        // A pointer to a const method is a different type and does not match the overload above.
        return AddMethod<C, A...>(std::move(name), [method](T* self, const std::decay_t<A>&... args) {
            (self->*method)(args...);
        });
    }

private:
    template <class V>
    static const std::type_info* RecordTypeOf() {
        // Lists are peeled one level at a time: std::vector<std::vector<Foo>> gives the same
        // answer as Foo.
        if constexpr (IsVector<V>::value) {
            return RecordTypeOf<typename V::value_type>();
        } else if constexpr (std::is_same_v<typename Codec<V>::Parsed, CompiledFields>) {
            // A codec that parses to CompiledFields marks a type read field by field; other types
            // give null.
            return &typeid(V);
        } else {
            return nullptr;
        }
    }

    template <class P>
    static ParamInfo MakeParam() {
        ParamInfo p;
        // P is already decayed, so const std::string& and std::string count as the same parameter
        // type.
        p.type = &typeid(P);
        p.parse = [](const nlohmann::json& value, ParseContext& context) -> std::optional<std::any> {
            auto parsed = Codec<P>::Parse(value, context);
            if (!parsed) return std::nullopt;
            return std::any(std::move(*parsed));
        };
        p.apply = [](const std::any& parsed, ApplyContext& context) -> std::any {
            P value{};
            // This form of any_cast throws when the type differs, so the value must come from the
            // parse closure of the same parameter type.
            Codec<P>::Apply(std::any_cast<const typename Codec<P>::Parsed&>(parsed), value, context);
            return std::any(std::move(value));
        };
        p.write = [](const std::any& value, WriteContext& context) {
            return Codec<P>::Write(std::any_cast<const P&>(value), context);
        };
        p.copy = [](const std::any& value, CopyContext& context) -> std::any {
            P out{};
            Codec<P>::Copy(std::any_cast<const P&>(value), out, context);
            return std::any(std::move(out));
        };
        // Gives null when the any holds another type. The pointer leads into the any itself, so it
        // is good only while that any lives and keeps its value.
        p.get = [](const std::any& value) -> const void* { return std::any_cast<P>(&value); };
        return p;
    }

    template <class C, class... A, class F>
    TypeBuilder& AddMethod(std::string name, F call) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the type or a base of it");
        static_assert(sizeof...(A) <= 2, "wired methods take at most two parameters");
        MethodInfo m;
        m.name = std::move(name);
        // Braces expand in order, so params[i] describes the argument read from args[i].
        m.params = {MakeParam<std::decay_t<A>>()...};
        m.invoke = [call](void* self, const void* const* args) {
            Call<A...>(call, static_cast<T*>(self), args, std::index_sequence_for<A...>{});
        };
        type_.methods.push_back(std::move(m));
        return *this;
    }

    template <class... A, class F, size_t... I>
    static void Call(const F& call, T* self, [[maybe_unused]] const void* const* args, std::index_sequence<I...>) {
        // Each pointer must lead to exactly the decayed type. For a method taking (int, const
        // std::string&), args[0] is read as an int and args[1] as a std::string; with no
        // parameters args is not read and may be null.
        call(self, *static_cast<const std::decay_t<A>*>(args[I])...);
    }

    TypeInfo& type_;
};

namespace detail {

template <class T>
std::unique_ptr<Component> CreateComponentOf() {
    return std::make_unique<T>();
}
template <class T>
std::shared_ptr<DataAsset> CreateAssetOf() {
    return std::make_shared<T>();
}

template <class T>
bool RegisterType(const char* name, void (*describe)(TypeBuilder<T>&)) {
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = std::type_index(typeid(T));
    // Abstract types and those without a public default constructor can still be registered, for
    // example to serve as a base, but get no factory.
    constexpr bool creatable = !std::is_abstract_v<T> && std::is_default_constructible_v<T>;
    if constexpr (std::is_base_of_v<Component, T>) {
        info->kind = TypeKind::Component;
        if constexpr (creatable) {
            info->createComponent = &CreateComponentOf<T>;
            info->componentType = &ComponentTypeOf<T>;
        }
        // The dynamic_cast both checks and adjusts: null when the component is not a T, otherwise
        // the T address the field closures expect.
        info->fromComponent = [](Component* c) -> void* { return dynamic_cast<T*>(c); };
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        info->kind = TypeKind::DataAsset;
        if constexpr (creatable) info->createAsset = &CreateAssetOf<T>;
        info->fromAsset = [](DataAsset* a) -> void* { return dynamic_cast<T*>(a); };
    } else {
        info->kind = TypeKind::Record;
    }
    TypeBuilder<T> builder(*info);
    // Must come before Add, which takes over the TypeInfo the builder refers to.
    describe(builder);
    return TypeRegistry::Add(std::move(info)) != nullptr;
}

}  // namespace detail
}  // namespace engine

// Defines the describer declared by ENGINE_REFLECT and registers the type under its
// qualified name at static initialisation; the braces that follow are its body, with the
// builder named t.
#define ENGINE_REGISTER(Type, QualifiedName)                                                    \
    struct Type::EngineReflection {                                                             \
        static void Describe(::engine::TypeBuilder<Type>& t);                                   \
        static inline const bool registered = ::engine::detail::RegisterType<Type>(QualifiedName, &Describe); \
    };                                                                                          \
    void Type::EngineReflection::Describe([[maybe_unused]] ::engine::TypeBuilder<Type>& t)
