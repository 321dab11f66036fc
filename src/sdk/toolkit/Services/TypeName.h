#pragma once
// Type names as the SDK writes them in object names, asset paths and messages: the namespaces
// joined by dots ("Vorlin.PKM.ABTesting.ABTesting"), and the short name without them.
#include <string>
#include <string_view>
#include <typeinfo>

namespace Vorlin::Tools {

// The demangled name with "::" written as ".".
[[nodiscard]] std::string FullTypeName(const std::type_info& type);
// The part after the last top-level dot ("A.B<C.D>" gives "B<C.D>").
[[nodiscard]] std::string ShortTypeName(std::string_view fullName);

template <class T>
[[nodiscard]] std::string FullTypeName() {
    return FullTypeName(typeid(T));
}
template <class T>
[[nodiscard]] std::string ShortTypeName() {
    return ShortTypeName(FullTypeName(typeid(T)));
}

}  // namespace Vorlin::Tools
