#include "sdk/toolkit/JSON/JSONNumber.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

// Every accepted form (see TryParse), the slow way.
std::optional<double> ReadGeneral(std::string_view aText);

constexpr double kPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The form nearly every number has: an optional "-", digits, an optional "." with digits, an
// optional exponent, nothing else. Such a text reads as from_chars reads it; when its digits make
// a whole number of at most 15 digits and its power of ten is at most 22 either way, both are
// exact doubles and one multiplication or division gives the correctly rounded value, as
// from_chars would. Any other text (blanks, "+", group separators, a missing digit, the special
// words, values out of range) is left to the general path.
bool ReadPlain(std::string_view aText, double& aValue) {
    const char* p = aText.data();
    const char* const end = p + aText.size();
    const bool negative = p < end && *p == '-';
    if (negative) {
        ++p;
    }
    std::uint64_t mantissa = 0;
    int digits = 0;
    int scale = 0;  // the value is mantissa * 10^scale
    const auto digit = [&](int aScale) {
        if (++digits <= kSignificantDigits) {
            mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            scale += aScale;
        }
    };
    const char* const integer = p;
    for (; p < end && IsDigit(*p); ++p) {
        digit(0);
    }
    if (p == integer) {
        return false;
    }
    if (p < end && *p == '.') {
        const char* const fraction = ++p;
        for (; p < end && IsDigit(*p); ++p) {
            digit(-1);
        }
        if (p == fraction) {
            return false;
        }
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        const bool negativeExponent = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) {
            ++p;
        }
        const char* const exponentStart = p;
        int exponent = 0;
        for (; p < end && IsDigit(*p); ++p) {
            if (exponent < 100000) {
                exponent = exponent * 10 + (*p - '0');
            }
        }
        if (p == exponentStart) {
            return false;
        }
        scale += negativeExponent ? -exponent : exponent;
    }
    if (p != end) {
        return false;
    }
    constexpr int kExactPowers = static_cast<int>(std::size(kPowersOfTen)) - 1;
    if (digits <= kSignificantDigits && scale >= -kExactPowers && scale <= kExactPowers) {
        const auto whole = static_cast<double>(mantissa);
        const double value = scale < 0 ? whole / kPowersOfTen[-scale] : whole * kPowersOfTen[scale];
        aValue = negative ? -value : value;
        return true;
    }
    double value = 0.0;
    const auto result = std::from_chars(aText.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || std::isinf(value)) {
        return false;
    }
    aValue = value;
    return true;
}

// Writes aValue as 2 * aPairs digits, leading zeros included.
void WritePairs(char* aOut, std::uint32_t aValue, int aPairs) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    for (int i = aPairs - 1; i >= 0; --i) {
        std::memcpy(aOut + 2 * i, kPairs + 2 * (aValue % 100), 2);
        aValue /= 100;
    }
}

// A whole number below 10^15 in decimal: the digits above the last eight, then those eight, so
// that the two halves convert side by side.
char* WriteWhole(char* aOut, std::int64_t aValue) {
    std::uint64_t magnitude = static_cast<std::uint64_t>(aValue);
    if (aValue < 0) {
        *aOut++ = '-';
        magnitude = 0 - magnitude;
    }
    constexpr std::uint64_t kLow = 100000000;
    if (magnitude < kLow) {
        return std::to_chars(aOut, aOut + 8, static_cast<std::uint32_t>(magnitude)).ptr;
    }
    aOut = std::to_chars(aOut, aOut + 8, static_cast<std::uint32_t>(magnitude / kLow)).ptr;
    WritePairs(aOut, static_cast<std::uint32_t>(magnitude % kLow), 4);
    return aOut + 8;
}

// The 15 significant digits of a normal double, rounded, straight from one multiplication in
// extended precision (64-bit mantissa): with |x| between 10^e and 10^(e+1), x * 10^(14 - e) lies
// between 10^14 and 10^15 and its nearest integer is the 15 digits. The power of ten is the
// correctly rounded one and the product is rounded once more, so it is off by less than 2^-63 of
// itself, under 1.1e-4: only a product within 1e-3 of a half leaves the rounding open, and then
// the exact conversion decides (false is returned).
class FifteenDigits {
  public:
    // The x87 format: a 64-bit mantissa with its leading bit, in the low bytes on a little-endian
    // machine.
    static constexpr bool kAvailable = std::numeric_limits<long double>::digits == 64 &&
                                       std::endian::native == std::endian::little;

    // Writes the 15 digits of |aValue| to aDigits, which has room for one more character before
    // it, and sets aExponent (that of the first digit).
    static bool Round(double aValue, char* aDigits, int& aExponent) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &aValue, sizeof bits);
        const int binaryExponent = static_cast<int>((bits >> 52) & 0x7FF) - 1023;
        // floor(binaryExponent * log10(2)): the decimal exponent, or one below it.
        int exponent = (binaryExponent * 78913) >> 18;
        const long double magnitude = std::fabs(static_cast<long double>(aValue));
        long double scaled = magnitude * Power(kSignificantDigits - 1 - exponent);
        if (scaled >= 1e15L) {
            ++exponent;
            scaled = magnitude * Power(kSignificantDigits - 1 - exponent);
        }
        // Adding 2^63 rounds to a whole number (the mantissa has 64 bits) and leaves it in the
        // low bits of the mantissa, without a conversion to integer.
        const long double shifted = scaled + 0x1p63L;
        const long double fraction = scaled - (shifted - 0x1p63L);  // exact, -0.5 to 0.5
        if (fraction < -0.499L || fraction > 0.499L) {
            return false;
        }
        std::uint64_t mantissa = 0;
        std::memcpy(&mantissa, &shifted, sizeof mantissa);
        std::uint64_t whole = mantissa & ~(std::uint64_t{1} << 63);
        if (whole >= 1000000000000000ULL) {  // 999...9.5 rounded up to the next power of ten
            whole /= 10;
            ++exponent;
        }
        // Seven digits, then eight, two at a time.
        WritePairs(aDigits - 1, static_cast<std::uint32_t>(whole / 100000000), 4);
        WritePairs(aDigits + 7, static_cast<std::uint32_t>(whole % 100000000), 4);
        aExponent = exponent;
        return true;
    }

  private:
    // 10^-300 to 10^330 cover the exponents of every normal double.
    static constexpr int kLowest = -300;
    static constexpr int kCount = 631;

    static long double Power(int aExponent) {
        static const Table table;
        return table.power[aExponent - kLowest];
    }

    struct Table {
        long double power[kCount];
        Table() {
            // strtold rounds correctly; the text has no decimal point, so no locale is involved.
            for (int i = 0; i < kCount; ++i) {
                char text[8];
                std::snprintf(text, sizeof text, "1e%d", i + kLowest);
                power[i] = std::strtold(text, nullptr);
            }
        }
    };
};

// Most numbers in saves and events are short decimals (1.5, 0.25, 12.75). When aValue is the
// double nearest to a decimal with at most six places, that decimal is also its rounding to 15
// significant digits, and it is written straight from integers; null otherwise. Only values the
// plain (not exponent) form covers take this way.
char* WriteShortDecimal(char* aOut, double aValue) {
    static constexpr double kScales[] = {1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    static constexpr std::uint64_t kWholeScales[] = {10, 100, 1000, 10000, 100000, 1000000};
    const double magnitude = std::fabs(aValue);
    if (!(magnitude >= 1e-4 && magnitude < 1e9)) {
        return nullptr;
    }
    for (int places = 0; places < 6; ++places) {
        const double scaled = magnitude * kScales[places];
        const double whole = std::nearbyint(scaled);
        // Far from a whole number: not this many places (a cheap test before the division).
        if (std::fabs(scaled - whole) > scaled * 1e-12) {
            continue;
        }
        // The decimal whole / 10^places must read back as aValue: both are exact below 2^53,
        // so the division rounds once, as reading the text would.
        if (whole / kScales[places] != magnitude) {
            continue;
        }
        const auto digits = static_cast<std::uint64_t>(whole);
        const std::uint64_t scale = kWholeScales[places];
        if (aValue < 0) {
            *aOut++ = '-';
        }
        aOut = WriteWhole(aOut, static_cast<std::int64_t>(digits / scale));
        std::uint64_t fraction = digits % scale;
        int count = places + 1;
        while (count > 0 && fraction % 10 == 0) {
            fraction /= 10;
            --count;
        }
        if (count == 0) {
            return aOut;  // a whole number after all (left to the integer path normally)
        }
        *aOut++ = '.';
        for (int i = count - 1; i >= 0; --i) {
            aOut[i] = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        return aOut + count;
    }
    return nullptr;
}

}  // namespace

char* JSONNumber::WriteText(char* aOut, double aValue) {
    const auto put = [&aOut](std::string_view aText) {
        for (const char c : aText) {
            *aOut++ = c;
        }
        return aOut;
    };
    if (std::isnan(aValue)) {
        return put("NaN");
    }
    if (std::isinf(aValue)) {
        return put(aValue > 0 ? "Infinity" : "-Infinity");
    }
    if (aValue == 0.0) {
        return put("0");
    }
    // Whole numbers of up to 15 digits are exact: write them as integers.
    if (std::fabs(aValue) < 1e15) {
        const auto integer = static_cast<std::int64_t>(aValue);
        if (static_cast<double>(integer) == aValue) {
            return WriteWhole(aOut, integer);
        }
    }
    if (char* const end = WriteShortDecimal(aOut, aValue)) {
        return end;
    }
    // d.ddde±x: the value rounded to 15 significant digits, trailing zeros dropped.
    const bool negative = aValue < 0;
    char digitRoom[kSignificantDigits + 2];
    char* const digits = digitRoom + 1;  // Round uses the character before them
    int count = kSignificantDigits;
    int exponent = 0;
    if (!FifteenDigits::kAvailable || std::fabs(aValue) < DBL_MIN ||
        !FifteenDigits::Round(aValue, digits, exponent)) {
        // The exact conversion: d.dddddddddddddde±x, its digits without the point.
        char buffer[40];
        const char* const end = std::to_chars(buffer, buffer + sizeof buffer, aValue,
                                              std::chars_format::scientific, kSignificantDigits - 1)
                                    .ptr;
        const char* p = buffer + (negative ? 1 : 0);
        count = 0;
        for (; p < end && *p != 'e'; ++p) {
            if (*p != '.') {
                digits[count++] = *p;
            }
        }
        std::from_chars(*(p + 1) == '+' ? p + 2 : p + 1, end, exponent);
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    if (negative) {
        *aOut++ = '-';
    }
    if (exponent >= -5 + 1 && exponent < kSignificantDigits) {
        if (exponent >= 0) {
            for (int i = 0; i <= exponent; ++i) {
                *aOut++ = i < count ? digits[i] : '0';
            }
            if (count > exponent + 1) {
                *aOut++ = '.';
                aOut = std::copy(digits + exponent + 1, digits + count, aOut);
            }
        } else {
            aOut = put("0.");
            aOut = std::fill_n(aOut, -exponent - 1, '0');
            aOut = std::copy(digits, digits + count, aOut);
        }
        return aOut;
    }
    *aOut++ = digits[0];
    if (count > 1) {
        *aOut++ = '.';
        aOut = std::copy(digits + 1, digits + count, aOut);
    }
    *aOut++ = 'E';
    *aOut++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) {
        *aOut++ = '0';
    }
    return std::to_chars(aOut, aOut + 4, magnitude).ptr;
}

void JSONNumber::AppendText(std::string& aOut, double aValue) {
    char buffer[kLongestText];
    aOut.append(buffer, WriteText(buffer, aValue));
}

std::string JSONNumber::ToText(double aValue) {
    std::string text;
    AppendText(text, aValue);
    return text;
}

std::optional<double> JSONNumber::TryParse(std::string_view aText) {
    double value = 0.0;
    return TryParse(aText, value) ? std::optional<double>(value) : std::nullopt;
}

bool JSONNumber::TryParse(std::string_view aText, double& aValue) {
    if (ReadPlain(aText, aValue)) {
        return true;
    }
    if (const auto value = ReadGeneral(aText)) {
        aValue = *value;
        return true;
    }
    return false;
}

namespace {

std::optional<double> ReadGeneral(std::string_view aText) {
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

}  // namespace

void JSONNumber::SetValue(std::string_view aValue) {
    if (const auto value = TryParse(aValue)) {
        m_Data = *value;
    }
}

bool JSONNumber::EqualsNode(const JSONNode& aOther) const {
    return aOther.IsNumber() && static_cast<const JSONNumber&>(aOther).m_Data == m_Data;
}

}  // namespace Vorlin::Libs::JSON
