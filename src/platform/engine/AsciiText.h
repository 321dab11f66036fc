#pragma once
// Plain-ASCII text helpers for names the engine compares without regard to case (host names,
// asset names); other bytes are left as they are.
#include <string>
#include <string_view>

namespace Engine {

[[nodiscard]] inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

}  // namespace Engine
