/*
 * Turns the runtime's type names into the dotted form used for object names and asset paths, and
 * cuts that form down to its last part.
 */
#include "sdk/toolkit/Services/TypeName.h"

#include <cstdlib>
#include <memory>

#include <cxxabi.h>

namespace Vorlin::Tools {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates with malloc, hence std::free. The buffer must outlive raw, which
    // only views it.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string_view raw = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    name.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == ':' && i + 1 < raw.size() && raw[i + 1] == ':') {
            name += '.';
            ++i;
        } else {
            name += raw[i];
        }
    }
    return name;
}

std::string ShortTypeName(std::string_view fullName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        switch (fullName[i]) {
            case '<':
            case '(':
                ++depth;
                break;
            case '>':
            case ')':
                depth = depth > 0 ? depth - 1 : 0;
                break;
            case '.':
                // Dots inside template arguments or parentheses don't count. In "A.B<C.D>" the dot
                // at 1 sets start to 2 and the one at 5 is met at depth 1, leaving "B<C.D>".
                if (depth == 0) {
                    start = i + 1;
                }
                break;
            default:
                break;
        }
    }
    return std::string(fullName.substr(start));
}

}  // namespace Vorlin::Tools
