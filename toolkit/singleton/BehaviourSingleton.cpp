/*
 * Turns a type into the short name used for a singleton's holder object. The type registry is
 * asked first, and demangling is the fallback.
 */
#include "toolkit/singleton/BehaviourSingleton.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace toolkit::detail {

std::string ShortTypeName(const std::type_info& type) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(type))) return info->shortName;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw compiler name is used. A name such as a::b::C is cut to C.
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    auto cut = name.rfind("::");
    return cut == std::string::npos ? name : name.substr(cut + 2);
}

}  // namespace toolkit::detail
