/*
 * Writes numbers and strings as JSON text and reads such text back as typed values. The readers
 * trim blanks, demand that the whole text fits the expected form, and report a mismatch through
 * Fail, which throws. ReadInteger falls back on ReadNumber for forms such as "1.5E3", and ReadReal
 * uses ReadString for the quoted words that stand for NaN and the infinities. ReadArray only cuts
 * a list into element texts, with SkipValue finding where each ends; the elements' own readers
 * judge their content.
 */
#include "sdk/environment/Save/ValueText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/engine/util/Utf8.h"

namespace Vorlin::Services::CustomUserData::detail {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result is a view into the caller's text, empty when there are only blanks.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The general form with the given significant digits: fixed notation for decimal exponents from
// -5 up to the precision, else an exponent of at least two digits ("1E+20").
std::string General(double value, int digits) {
    // At 17 digits the longest result is 24 characters: sign, digits, point and an exponent such
    // as "E-308".
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
    return buffer;
}

// Marks a whole number as real: "5" becomes "5.0", while "1E+20" stays. NaN and the infinities
// must be handled before this, as their words would get ".0" too.
std::string WithDecimalPlace(std::string text) {
    if (text.find_first_of(".Ee") == std::string::npos) {
        text += ".0";
    }
    return text;
}

// Four hexadecimal digits at `at`, or nothing.
std::optional<std::uint32_t> Hex4(std::string_view text, std::size_t at) {
    if (at + 4 > text.size()) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + at, text.data() + at + 4, value, 16);
    // The end is checked because parsing stops quietly at the first other character: "12G4" would
    // read as 0x12.
    if (error != std::errc() || end != text.data() + at + 4) {
        return std::nullopt;
    }
    return value;
}

// The end of the value that starts at `at` (blanks skipped before it), or npos when none does.
std::size_t SkipValue(std::string_view text, std::size_t at) {
    // Tracks only nesting depth and strings, so commas and brackets inside a nested value or a
    // string do not end it. A bare number or word runs to the next comma or the end.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not close the
            // string.
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
                if (depth == 0) {
                    return i + 1;
                }
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                ++depth;
                break;
            case ']':
            case '}':
                // A closing bracket with nothing open ends the value before it; ReadArray then
                // finds no comma there and fails.
                if (depth == 0) {
                    return i;
                }
                if (--depth == 0) {
                    return i + 1;
                }
                break;
            case ',':
                if (depth == 0) {
                    return i;
                }
                break;
            default:
                break;
        }
    }
    return inString || depth != 0 ? std::string_view::npos : text.size();
}

}  // namespace

// Must not return: callers go on to use values that are valid only if the check before passed. The
// quoted text is cut to 60 bytes to keep the message short.
void Fail(std::string_view what, std::string_view text) {
    constexpr std::size_t kShown = 60;
    std::string shown(text.substr(0, kShown));
    if (text.size() > kShown) {
        shown += "...";
    }
    throw ValueTextError("The value text " + shown + " is not " + std::string(what));
}

std::string WriteInteger(std::int64_t value) {
    return std::to_string(value);
}

std::string WriteFloat(float value) {
    if (std::isnan(value)) {
        // JSON has no number for these values, so they are written as quoted words, which ReadReal
        // takes back.
        return "\"NaN\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }
    // Seven digits keep 0.1 short, but 16777216 becomes 1.677722E+07 and reads back as 16777220.
    // Nine digits are enough to restore any finite float, so that value is written as
    // "16777216.0".
    std::string text = General(value, 7);
    if (std::strtof(text.c_str(), nullptr) != value) {
        text = General(value, 9);
    }
    return WithDecimalPlace(std::move(text));
}

std::string WriteDouble(double value) {
    if (std::isnan(value)) {
        return "\"NaN\"";
    }
    if (std::isinf(value)) {
        return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    }
    // Same scheme with 15 and 17 digits: 0.1 + 0.2 does not survive as "0.3" and is written as
    // "0.30000000000000004".
    std::string text = General(value, 15);
    if (std::strtod(text.c_str(), nullptr) != value) {
        text = General(value, 17);
    }
    return WithDecimalPlace(std::move(text));
}

std::string WriteString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[(c >> 4) & 0xF];
                    out += kHex[c & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

bool IsNull(std::string_view text) {
    return Trim(text) == "null";
}

std::int64_t ReadInteger(std::string_view text, std::int64_t low, std::int64_t high) {
    const std::string_view digits = Trim(text);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // Plain integers take this path and stay exact beyond 2^53, where a double would round them.
    // Overflow, or text left over as in "12.0", goes on to the path below.
    if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty()) {
        if (value < low || value > high) {
            Fail("an integer in range", text);
        }
        return value;
    }
    // A number with a fraction or exponent reads when it is a whole number in range.
    const double number = ReadNumber(text);
    // The largest 64-bit integer rounds up to 2^63 as a double, so the comparison with high alone
    // would let 2^63 through; the last test stops it before the cast, which could not hold it.
    // "1.5E3" gives 1500, "2.5" fails.
    if (!std::isfinite(number) || std::trunc(number) != number ||
        number < static_cast<double>(low) || number > static_cast<double>(high) ||
        number >= 9223372036854775808.0) {
        Fail("an integer in range", text);
    }
    return static_cast<std::int64_t>(number);
}

namespace {

// A JSON number, or one of the three quoted words, as a T.
template <class T>
T ReadReal(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    if (trimmed.starts_with('"')) {
        const std::string word = ReadString(trimmed);
        if (word == "NaN") {
            return std::numeric_limits<T>::quiet_NaN();
        }
        if (word == "Infinity") {
            return std::numeric_limits<T>::infinity();
        }
        if (word == "-Infinity") {
            return -std::numeric_limits<T>::infinity();
        }
        Fail("a number", text);
    }
    // JSON's number grammar: no leading "+", no blanks, no hexadecimal.
    const bool shaped =
        !trimmed.empty() &&
        (trimmed.front() == '-' || (trimmed.front() >= '0' && trimmed.front() <= '9')) &&
        trimmed.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
    T value = 0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // The shape test shuts out "inf" and "nan", which from_chars accepts. The end test catches
    // "1.2.3", and the error test catches values too large for T, such as 1E39 for a float.
    if (!shaped || error != std::errc() || end != trimmed.data() + trimmed.size()) {
        Fail("a number in range", text);
    }
    return value;
}

}  // namespace

double ReadNumber(std::string_view text) {
    return ReadReal<double>(text);
}

// Parsed directly as a float, so the value is rounded once and not first to a double.
float ReadSingle(std::string_view text) {
    return ReadReal<float>(text);
}

bool ReadBool(std::string_view text) {
    const std::string_view word = Trim(text);
    if (word == "true") {
        return true;
    }
    if (word == "false") {
        return false;
    }
    Fail("true or false", text);
}

std::string ReadString(std::string_view text) {
    const std::string_view quoted = Trim(text);
    // The size test keeps a single quote from counting as both the opening and the closing one.
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
        Fail("a quoted text", text);
    }
    std::string out;
    out.reserve(quoted.size());
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') {
            Fail("one quoted text", text);
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // Here the final quote would belong to the escape, leaving the text unclosed.
        if (i + 2 >= quoted.size()) {
            Fail("a quoted text", text);
        }
        const char escape = quoted[++i];
        switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                auto point = Hex4(quoted, i + 1);
                if (!point || i + 5 >= quoted.size()) {
                    Fail("a quoted text", text);
                }
                // Leaves i on the last digit; the loop's own step moves past it.
                i += 4;
                if (*point >= 0xD800 && *point < 0xDC00 && i + 6 < quoted.size() &&
                    quoted[i + 1] == '\\' && quoted[i + 2] == 'u') {
                    // Joins two halves into one character: D83D and DE00 give 0x10000 + 0xF400 +
                    // 0x200 = 0x1F600. If the second escape is not a low half, i stays put and
                    // that escape is read by itself next.
                    if (auto low = Hex4(quoted, i + 3); low && *low >= 0xDC00 && *low < 0xE000) {
                        *point = 0x10000 + ((*point - 0xD800) << 10) + (*low - 0xDC00);
                        i += 6;
                    }
                }
                // A lone surrogate stands for the replacement character.
                if (*point >= 0xD800 && *point < 0xE000) {
                    *point = 0xFFFD;
                }
                Engine::AppendUtf8(out, static_cast<char32_t>(*point));
                break;
            }
            default:
                Fail("a quoted text", text);
        }
    }
    return out;
}

// The elements are views into the given text, which must outlive them.
std::vector<std::string_view> ReadArray(std::string_view text) {
    const std::string_view list = Trim(text);
    if (list.size() < 2 || list.front() != '[' || list.back() != ']') {
        Fail("an array", text);
    }
    std::vector<std::string_view> elements;
    const std::string_view inside = Trim(list.substr(1, list.size() - 2));
    if (inside.empty()) {
        return elements;
    }
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = SkipValue(inside, at);
        if (end == std::string_view::npos || end > inside.size()) {
            Fail("an array", text);
        }
        const std::string_view element = Trim(inside.substr(at, end - at));
        // Refuses a gap, as in "[1,,2]", and a trailing comma, as in "[1,]". An empty list has
        // already returned above.
        if (element.empty()) {
            Fail("an array", text);
        }
        elements.push_back(element);
        if (end == inside.size()) {
            return elements;
        }
        // Two values need a comma between them, so a string followed directly by another is
        // refused.
        if (inside[end] != ',') {
            Fail("an array", text);
        }
        at = end + 1;
    }
}

}  // namespace Vorlin::Services::CustomUserData::detail

namespace Vorlin::Services::CustomUserData {

float ValueText<float>::Read(std::string_view text) {
    return detail::ReadSingle(text);
}

}  // namespace Vorlin::Services::CustomUserData
