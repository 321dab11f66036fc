// Parser and writer of the lenient JSON model: any input either fails with JSONException or parses
// into a document whose text parses back into the same text, compact and indented alike.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSON.h"

using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONException;
using Vorlin::Libs::JSON::JSONNodeRef;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    JSONNodeRef first;
    try {
        first = JSON::Parse(input);
    } catch (const JSONException&) {
        return 0;
    }
    if (!first) {
        return 0;
    }
    const std::string text = first->ToString();
    const JSONNodeRef second = JSON::Parse(text);  // must not fail: the writer's text is valid
    if (!second || second->ToString() != text) {
        __builtin_trap();
    }
    // Indentation is only blanks and line breaks outside quotes, which the parser drops. Its size
    // grows with the square of the depth, so only small inputs take this path.
    if (size < 4096) {
        const JSONNodeRef indented = JSON::Parse(second->ToString(2));
        if (!indented || indented->ToString() != text) {
            __builtin_trap();
        }
    }
    return 0;
}
