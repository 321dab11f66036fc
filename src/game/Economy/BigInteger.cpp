/*
 * Converts 64-bit integers and decimal text to GMP values, with one strict text check in front of
 * both parsers. Parse builds on TryParse and only adds the exception.
 */
#include "game/Economy/BigInteger.h"

#include <algorithm>

namespace Dunmere {

BigInteger::BigInteger(std::int64_t value) {
    // GMP's C++ class takes long but has no portable 64-bit overload; equal sizes make the casts
    // below lossless.
    static_assert(sizeof(long) == sizeof(std::int64_t), "GMP's long is 64 bits here");
    value_ = static_cast<long>(value);
}

BigInteger::BigInteger(std::uint64_t value) {
    value_ = static_cast<unsigned long>(value);
}

bool BigInteger::IsCoinText(std::string_view text) {
    // A lone "-" leaves no digits and is refused; "-0" and "007" pass and print back as "0" and
    // "7".
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::optional<BigInteger> BigInteger::TryParse(std::string_view text) {
    // GMP's own parser skips white space, so "7 50" would read as 750 without this check.
    if (!IsCoinText(text)) {
        return std::nullopt;
    }
    BigInteger parsed;
    // Only digits (and one leading sign) reach GMP, so it cannot refuse them.
    if (parsed.value_.set_str(std::string(text), 10) != 0) {
        return std::nullopt;
    }
    return parsed;
}

BigInteger BigInteger::Parse(std::string_view text) {
    if (auto parsed = TryParse(text)) {
        return *std::move(parsed);
    }
    constexpr std::size_t kShown = 40;
    // Quotes at most 40 characters, so a huge damaged text cannot flood the message.
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) {
        shown += "...";
    }
    throw BigIntegerFormatError("not a coin amount (optional \"-\" and digits only): \"" + shown +
                                "\"");
}

}  // namespace Dunmere
