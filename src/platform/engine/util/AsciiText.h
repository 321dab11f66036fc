#pragma once
// Plain-ASCII text helpers for names the engine compares without regard to case (host names,
// asset names); other bytes are left as they are.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

[[nodiscard]] constexpr char AsciiLower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

[[nodiscard]] inline std::string AsciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = AsciiLower(c);
    }
    return lower;
}

// Whether the two texts are equal when ASCII letters are compared without regard to case.
[[nodiscard]] constexpr bool AsciiEqualsIgnoringCase(std::string_view a,
                                                     std::string_view b) noexcept {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// 0 to 15 for a hexadecimal digit in either case, else -1.
[[nodiscard]] constexpr int AsciiHexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace Engine
