#pragma once
// ASCII helpers the JSON reader and the value nodes share: the letter-case-blind comparison of
// the literal words and the value of a hexadecimal digit.
#include <cstddef>
#include <string_view>

#include "platform/engine/util/AsciiText.h"

namespace Vorlin::Libs::JSON::detail {

// Whether aText is aLowerWord with any of its ASCII letters in upper case.
[[nodiscard]] constexpr bool EqualsIgnoringCase(std::string_view aText,
                                                std::string_view aLowerWord) noexcept {
    return Engine::AsciiEqualsIgnoringCase(aText, aLowerWord);
}

// 0 to 15 for a hexadecimal digit in either case, else -1.
[[nodiscard]] inline int HexDigitValue(char c) noexcept {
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

}  // namespace Vorlin::Libs::JSON::detail
