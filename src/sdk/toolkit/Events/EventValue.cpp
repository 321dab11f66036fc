/*
 * Converts a flag, number or text into the form a listener asked for, or throws an
 * EventConversionError that quotes the value. EventConversion::To picks the converter for the
 * target type. Integers take two steps: ToInteger yields a signed or unsigned 64-bit value, and To
 * then checks that it fits the narrower type. The converters share no state and hand failures to
 * Fail, which never returns, so failing branches need no result.
 */
#include "sdk/toolkit/Events/EventValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/engine/util/AsciiText.h"
#include "sdk/toolkit/Extensions/TextTrim.h"
#include "sdk/toolkit/LogText.h"
#include "sdk/toolkit/Services/TypeName.h"

namespace Vorlin::Tools::EventConversion {
namespace {

// A whole number (with an optional sign) or nothing.
template <class N>
bool ParseWhole(std::string_view text, N& out) {
    // from_chars skips no blanks and takes no leading plus, so callers trim and strip first.
    // Requiring the end to be reached refuses "12abc", which would otherwise read as 12.
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, out);
    return error == std::errc() && end == last;
}

}  // namespace

// Quotes mark a text, so a message tells the text "12" from the number 12.
std::string Describe(const BasicValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) {
        return "\"" + *text + "\"";
    }
    return ToText(value);
}

void Fail(const BasicValue& value, const std::type_info& target, const char* reason) {
    throw EventConversionError("Cannot convert " + Describe(value) + " to " + FullTypeName(target) +
                               ": " + reason);
}

bool ToBool(const BasicValue& value) {
    return std::visit(
        [&](const auto& held) -> bool {
            using H = std::decay_t<decltype(held)>;
            // Only the two words count: " TRUE " is true, while "1" and an empty text fail even
            // though the number 1 converts.
            if constexpr (std::is_same_v<H, std::string>) {
                const auto text = Extensions::TrimBlanks(held);
                if (Engine::AsciiEqualsIgnoringCase(text, "true")) {
                    return true;
                }
                if (Engine::AsciiEqualsIgnoringCase(text, "false")) {
                    return false;
                }
                Fail(value, typeid(bool), "not a flag");
            } else {
                return held != H{};
            }
        },
        value);
}

double ToDouble(const BasicValue& value, const std::type_info& target) {
    return std::visit(
        [&](const auto& held) -> double {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::string>) {
                auto text = Extensions::TrimBlanks(held);
                // from_chars rejects a leading plus, so "+2.5" is parsed as "2.5".
                if (!text.empty() && text.front() == '+') {
                    text.remove_prefix(1);
                }
                double number = 0.0;
                const char* last = text.data() + text.size();
                const auto [end, error] = std::from_chars(text.data(), last, number);
                // An exponent too large for a double, as in "1e999", sets the error and so is also
                // reported as not a number.
                if (text.empty() || error != std::errc() || end != last) {
                    Fail(value, target, "not a number");
                }
                return number;
            } else if constexpr (std::is_same_v<H, bool>) {
                return held ? 1.0 : 0.0;
            } else {
                // Integers beyond 2^53 may lose their low digits here: 9007199254740993 becomes
                // 9007199254740992.
                return static_cast<double>(held);
            }
        },
        value);
}

std::variant<std::int64_t, std::uint64_t> ToInteger(const BasicValue& value,
                                                    const std::type_info& target) {
    using Result = std::variant<std::int64_t, std::uint64_t>;
    return std::visit(
        [&](const auto& held) -> Result {
            using H = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<H, std::string>) {
                auto text = Extensions::TrimBlanks(held);
                if (!text.empty() && text.front() == '+') {
                    text.remove_prefix(1);
                    // With the plus gone, "+-5" would parse as -5, so the second sign is refused
                    // here.
                    if (!text.empty() && text.front() == '-') {
                        Fail(value, target, "not a whole number");
                    }
                }
                // Negative texts go through the signed type and the rest through the unsigned one,
                // which covers the whole range from -2^63 to 2^64-1. "42" therefore comes back
                // unsigned.
                std::int64_t negative = 0;
                if (!text.empty() && text.front() == '-' && ParseWhole(text, negative)) {
                    return negative;
                }
                std::uint64_t positive = 0;
                if (!text.empty() && text.front() != '-' && ParseWhole(text, positive)) {
                    return positive;
                }
                // Digits that do not fit are out of range rather than malformed.
                const auto digits = text.substr(!text.empty() && text.front() == '-' ? 1 : 0);
                // "99999999999999999999" ends here as out of range, whereas "1.5", "-" and an
                // empty text fall through to the next failure.
                if (!digits.empty() && std::all_of(digits.begin(), digits.end(),
                                                   [](char c) { return c >= '0' && c <= '9'; })) {
                    Fail(value, target, "out of range");
                }
                Fail(value, target, "not a whole number");
            } else if constexpr (std::is_same_v<H, bool>) {
                return std::int64_t{held ? 1 : 0};
            } else if constexpr (std::is_same_v<H, double>) {
                const double rounded = std::nearbyint(held);  // half to even
                // The upper bounds are exclusive because 2^63 and 2^64 are exact doubles that do
                // not fit their types, and casting them would be undefined. 2.5 gives 2, 1e19
                // takes the unsigned branch, and NaN fails both tests and is out of range.
                if (rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0) {
                    return static_cast<std::int64_t>(rounded);
                }
                if (rounded >= 0.0 && rounded < 18446744073709551616.0) {
                    return static_cast<std::uint64_t>(rounded);
                }
                Fail(value, target, "out of range");
            } else {
                return held;
            }
        },
        value);
}

std::string ToText(const BasicValue& value) {
    return std::visit([](const auto& held) { return ToLogText(held); }, value);
}

}  // namespace Vorlin::Tools::EventConversion
