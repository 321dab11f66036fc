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
[[nodiscard]] constexpr int HexDigitValue(char c) noexcept {
    return Engine::AsciiHexDigitValue(c);
}

}  // namespace Vorlin::Libs::JSON::detail
