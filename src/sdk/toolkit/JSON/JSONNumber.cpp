#include "sdk/toolkit/JSON/JSONNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace Vorlin::Libs::JSON {

namespace {

constexpr int kSignificantDigits = 15;
// The text of the largest double, rounded to 15 significant digits.
constexpr long double kLargestWritten = 1.79769313486232e308L;

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

void JSONNumber::AppendText(std::string& aOut, double aValue) {
    if (std::isnan(aValue)) {
        aOut += "NaN";
        return;
    }
    if (std::isinf(aValue)) {
        aOut += aValue > 0 ? "Infinity" : "-Infinity";
        return;
    }
    if (aValue == 0.0) {
        aOut += '0';
        return;
    }
    char buffer[40];
    // Whole numbers of up to 15 digits are exact: write them as integers.
    if (std::fabs(aValue) < 1e15 && aValue == std::trunc(aValue)) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(aValue));
        aOut.append(buffer, result.ptr);
        return;
    }
    // d.dddddddddddddde±x: the value rounded to 15 significant digits.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, aValue,
                                      std::chars_format::scientific, kSignificantDigits - 1);
    const char* p = buffer;
    const char* const end = result.ptr;
    const bool negative = *p == '-';
    if (negative) {
        ++p;
    }
    char digits[kSignificantDigits];
    int count = 0;
    while (p < end && *p != 'e') {
        if (IsDigit(*p) && count < kSignificantDigits) {
            digits[count++] = *p;
        }
        ++p;
    }
    int exponent = 0;
    if (p < end) {
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    if (negative) {
        aOut += '-';
    }
    if (exponent >= -5 + 1 && exponent < kSignificantDigits) {
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i) {
                aOut += i < count ? digits[i] : '0';
            }
            if (count > exponent + 1) {
                aOut += '.';
                aOut.append(digits + exponent + 1, static_cast<std::size_t>(count - exponent - 1));
            }
        } else {
            aOut += "0.";
            aOut.append(static_cast<std::size_t>(-exponent - 1), '0');
            aOut.append(digits, static_cast<std::size_t>(count));
        }
        return;
    }
    aOut += digits[0];
    if (count > 1) {
        aOut += '.';
        aOut.append(digits + 1, static_cast<std::size_t>(count - 1));
    }
    aOut += 'E';
    aOut += exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        aOut += '0';
    }
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    aOut.append(buffer, written.ptr);
}

std::string JSONNumber::ToText(double aValue) {
    std::string text;
    AppendText(text, aValue);
    return text;
}

std::optional<double> JSONNumber::TryParse(std::string_view aText) {
    while (!aText.empty() && IsBlank(aText.front())) {
        aText.remove_prefix(1);
    }
    while (!aText.empty() && IsBlank(aText.back())) {
        aText.remove_suffix(1);
    }
    if (aText == "NaN") {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (aText == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (aText == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }

    // Copy the accepted form without group separators and a leading "+" for from_chars.
    std::string clean;
    clean.reserve(aText.size() + 1);
    std::size_t i = 0;
    bool negative = false;
    if (i < aText.size() && (aText[i] == '+' || aText[i] == '-')) {
        negative = aText[i] == '-';
        ++i;
    }
    if (negative) {
        clean += '-';
    }
    int integerDigits = 0;         // significant digits before the "."
    int leadingFractionZeros = 0;  // zeros after the "." before the first significant digit
    bool anyDigit = false;
    bool significant = false;
    for (; i < aText.size(); ++i) {
        const char c = aText[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0' || significant) {
                significant = true;
                ++integerDigits;
            }
            clean += c;
        } else if (c == ',' && anyDigit) {
            continue;
        } else {
            break;
        }
    }
    if (!anyDigit) {
        clean += '0';
    }
    if (i < aText.size() && aText[i] == '.') {
        ++i;
        bool fractionDigit = false;
        std::string fraction;
        for (; i < aText.size() && IsDigit(aText[i]); ++i) {
            fractionDigit = true;
            if (!significant) {
                if (aText[i] == '0') {
                    ++leadingFractionZeros;
                } else {
                    significant = true;
                }
            }
            fraction += aText[i];
        }
        if (fractionDigit) {
            clean += '.';
            clean += fraction;
        }
        anyDigit = anyDigit || fractionDigit;
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    long exponentValue = 0;
    if (i < aText.size() && (aText[i] == 'e' || aText[i] == 'E')) {
        ++i;
        std::string exponent = "e";
        if (i < aText.size() && (aText[i] == '+' || aText[i] == '-')) {
            exponent += aText[i];
            ++i;
        }
        bool exponentDigit = false;
        for (; i < aText.size() && IsDigit(aText[i]); ++i) {
            exponentDigit = true;
            if (exponentValue < 100000) {
                exponentValue = exponentValue * 10 + (aText[i] - '0');
            }
            exponent += aText[i];
        }
        if (!exponentDigit) {
            return std::nullopt;
        }
        if (exponent[1] == '-') {
            exponentValue = -exponentValue;
        }
        clean += exponent;
    }
    if (i != aText.size()) {
        return std::nullopt;
    }
    double value = 0.0;
    const auto result = std::from_chars(clean.data(), clean.data() + clean.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (!significant) {
            return negative ? -0.0 : 0.0;
        }
        // The decimal exponent of the first significant digit tells overflow from underflow.
        const long magnitude = integerDigits > 0 ? integerDigits - 1 + exponentValue
                                                 : exponentValue - leadingFractionZeros - 1;
        if (magnitude > 0) {
            // The largest doubles are written rounded up at 15 digits (1.79769313486232E+308);
            // such a text reads back as the largest double rather than not at all.
            long double wide = 0.0L;
            const auto widened = std::from_chars(clean.data(), clean.data() + clean.size(), wide);
            if (widened.ec == std::errc() && std::fabs(wide) <= kLargestWritten) {
                return negative ? -std::numeric_limits<double>::max()
                                : std::numeric_limits<double>::max();
            }
            return std::nullopt;
        }
        return negative ? -0.0 : 0.0;
    }
    if (result.ec != std::errc() || result.ptr != clean.data() + clean.size()) {
        return std::nullopt;
    }
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

void JSONNumber::SetValue(std::string_view aValue) {
    if (const auto value = TryParse(aValue)) {
        m_Data = *value;
    }
}

bool JSONNumber::EqualsNode(const JSONNode& aOther) const {
    return aOther.IsNumber() && static_cast<const JSONNumber&>(aOther).m_Data == m_Data;
}

}  // namespace Vorlin::Libs::JSON
