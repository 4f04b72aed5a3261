#pragma once
// Include in a type's header; the registration itself goes in its .cpp (see Reflection.h).

namespace engine {
template <class T>
class TypeBuilder;
}  // namespace engine

// Declares the nested describer that ENGINE_REGISTER defines. Being a member, it may name
// the type's private fields. Put it anywhere in the class body; it does not change access.
#define ENGINE_REFLECT(Type) struct EngineReflection
