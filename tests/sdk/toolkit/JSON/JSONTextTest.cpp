// Text in and out: the lenient parser, the writer's two forms, escapes and number text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "sdk/toolkit/JSON/JSON.h"

using namespace Vorlin::Libs::JSON;

namespace {

// Compact text of the parsed document, "<null>" for no document, "!message" for a failure.
std::string ParsedText(std::string_view text) {
    // Only JSONException becomes text here. Anything else that Parse might throw leaves the
    // function and fails the running test.
    try {
        const JSONNodeRef node = JSON::Parse(text);
        // A reference without a node converts to false, so the check must come before the arrow.
        return node ? node->ToString() : "<null>";
    } catch (const JSONException& error) {
        return std::string("!") + error.what();
    }
}

// One row of the table. The name appears only in a failure report, and expected has the form
// ParsedText returns, with its "<null>" and "!" marks.
struct ParseCase {
    const char* name;
    std::string input;
    std::string expected;
};

// The leading "!" belongs to ParsedText, not to the exception, so a row can compare the whole
// string.
const std::string kTooMany = "!JSON Parse: Too many closing brackets";
const std::string kQuotes = "!JSON Parse: Quotation marks seems to be messed up.";

// Each text is parsed and then written compactly, so a row depends on reader and writer together.
// A value joins its container only when a comma or a closing bracket ends it: in "[1,2" the comma
// stores 1, while 2 is still pending when the text stops, which leaves "[1]".
TEST(JSONParse, TableOfTexts) {
    // Quotes and the kind of container decide what survives. A bare null is dropped from objects
    // and arrays alike, but "null" in quotes stays text. An empty string is dropped as an object
    // member and kept as an array element.
    const ParseCase cases[] = {
        {"null, empty and nameless members vanish", R"({"a":"","b":null,"c":0,"":1,"d":[""]})",
         R"({"c":0,"d":[""]})"},
        {"a repeated key keeps its first position", R"({"a":1,"b":3,"a":2})", R"({"a":2,"b":3})"},
        {"unquoted names and values", "{a : tRuE, b: NULL, c: 1e3, d: 0x10}",
         R"({"a":true,"c":1000,"d":"0x10"})"},
        {"literals in any case, quoted null stays text", R"([true,FALSE,null,"null",-1.5e-3])",
         R"([true,false,"null",-0.0015])"},
        {"unclosed array keeps what was complete", "[1,2", "[1]"},
        {"unclosed object loses the pending value", R"({"a":1)", "{}"},
        {"unclosed nesting gives the root", R"({"a":{"b":1)", R"({"a":{}})"},
        {"one closing bracket", "]", kTooMany},
        {"closing before opening", "1}", kTooMany},
        {"unterminated string", R"({"a":"x})", kQuotes},
        {"a single double quote", "\"", kQuotes},
        {"trailing backslash inside quotes", "[\"abc\\", kQuotes},
        {"bad \\u escape", R"(["\u12"])",
         "!JSON Parse: Bad \\u escape, four hexadecimal digits needed."},
        {"non-hex \\u escape", R"(["\uZZZZ"])",
         "!JSON Parse: Bad \\u escape, four hexadecimal digits needed."},
        {"a bare number", "123", "<null>"},
        {"an empty text", "", "<null>"},
        {"two double quotes", "\"\"", "<null>"},
        {"a bare quoted scalar", "\"abc\"", "<null>"},
        {"line breaks inside quotes are dropped", "{\"a\":\"x\ny\r\"}", R"({"a":"xy"})"},
        {"\\u escape", R"(["\u00e9\u00E9"])", "[\"\xC3\xA9\xC3\xA9\"]"},
        {"surrogate pair", R"(["\ud83d\ude00"])", "[\"\xF0\x9F\x98\x80\"]"},
        {"lone high surrogate", R"(["\ud83d x"])", "[\"\xEF\xBF\xBD x\"]"},
        {"lone low surrogate", R"(["\ude00"])", "[\"\xEF\xBF\xBD\"]"},
        {"other escapes are the character", R"(["a\/b\q\'"])", R"(["a/bq'"])"},
        {"the seven escapes round trip", R"(["\b\f\n\r\t\"\\"])", R"(["\b\f\n\r\t\"\\"])"},
        {"document stored as a quoted string", R"("{\"a\":1,\"b\":\"x\"}")", R"({"a":1,"b":"x"})"},
        {"blank-separated tokens join", "[1 2, a b]", R"([12,"ab"])"},
        {"blanks kept inside quotes", "{ \"a b\" : \" x \" }", R"({"a b":" x "})"},
        {"backslash outside quotes skips a whole character", "[ab\\cd, x\\\xC3\xA9y]",
         R"(["abd","xy"])"},
        {"text after the root is not read", R"({"a":1} {"b":2} ]])", R"({"a":1})"},
        {"a value before the root has nowhere to go", "x,[1]", "[1]"},
        {"closing kinds are not compared", "[1}", "[1]"},
        {"empty elements are skipped", "[1,,2,]", "[1,2]"},
        {"a container without a name is dropped", R"({"":{"x":1},"k":[]})", R"({"k":[]})"},
        {"out of range numbers stay text, tiny ones are zero", "[1e400,1e-400]", R"(["1e400",0])"},
        {"special numbers", "[NaN,Infinity,-Infinity,nan]", R"([NaN,Infinity,-Infinity,"nan"])"},
        {"group separators cannot come from tokens", R"({"n":"1,5"})", R"({"n":"1,5"})"},
        {"empty quoted strings stay in arrays", R"(["",""])", R"(["",""])"},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one has failed.
    for (const ParseCase& c : cases) {
        EXPECT_EQ(ParsedText(c.input), c.expected) << c.name;
    }
}

// The kind follows from the quotes and from whether the whole token reads as a number: "5" in
// quotes stays a string, 5 becomes a number, and 5x falls back to a string with its text intact.
TEST(JSONParse, ValuesKeepTheirKinds) {
    const JSONNodeRef root = JSON::Parse(R"({"s":"5","n":5,"b":true,"o":{},"a":[],"u":5x})");
    // The lines below index into the root, so the test has to stop here if there is none.
    ASSERT_TRUE(root);
    EXPECT_TRUE(root["s"]->IsString());
    EXPECT_TRUE(root["n"]->IsNumber());
    EXPECT_TRUE(root["b"]->IsBoolean());
    EXPECT_TRUE(root["o"]->IsObject());
    EXPECT_TRUE(root["a"]->IsArray());
    EXPECT_TRUE(root["u"]->IsString());
    EXPECT_EQ(root["u"].Value(), "5x");
}

TEST(JSONWrite, CompactAndIndentedForms) {
    auto root = JSONObject::Create();
    auto array = JSONArray::Create();
    array->Add(1);
    array->Add("x\"y");
    // The root holds this same array node, not a copy: SetInline on the local handle further down
    // changes how the root is written.
    root->Add("a", array);
    root->Add("b", JSONObject::Create());

    EXPECT_EQ(root->ToString(), R"({"a":[1,"x\"y"],"b":{}})");
    // The argument is the number of spaces per level. An empty object still takes two lines in
    // this form, and the colon gets a space on both sides.
    EXPECT_EQ(root->ToString(2),
              "{\n  \"a\" : [\n    1,\n    \"x\\\"y\"\n  ],\n  \"b\" : {\n  }\n}");

    // An inline container is compact inside an indented document.
    array->SetInline(true);
    // Only the array was made inline, so "b" keeps its line break.
    EXPECT_EQ(root->ToString(2), "{\n  \"a\" : [1,\"x\\\"y\"],\n  \"b\" : {\n  }\n}");

    // Written into a caller's buffer at an indent of its own.
    std::string buffer = "> ";
    // The text is appended after what the buffer already holds. The opening bracket gets no indent
    // because the caller has placed it; the closing one starts a new line at the given indent of
    // 4.
    root->Get("b")->WriteToStringBuilder(buffer, 4, 2, JSON_TEXTMODE::Indent);
    EXPECT_EQ(buffer, "> {\n    }");
}

TEST(JSONWrite, OnlySevenCharactersAreEscaped) {
    // The space stays as it is; the quote, the backslash and the five control characters each
    // become two characters.
    EXPECT_EQ(JSONNode::Escape("q\" b\\ \b\t\n\f\r"), "q\\\" b\\\\ \\b\\t\\n\\f\\r");
    // Other control characters, "/" and non-ASCII text pass unchanged; keys are escaped too.
    const std::string raw = std::string("\x01/\xC3\xA9\x7F") + '\0' + "\x0B";
    auto root = JSONObject::Create();
    // The raw text contains a zero byte, so storing and writing must go by length; stopping at the
    // zero would lose it and the 0x0B after it.
    root->Set("k\"", raw);
    EXPECT_EQ(root->ToString(), "{\"k\\\"\":\"" + raw + "\"}");
    // Parsed back, the same text comes out.
    EXPECT_EQ(JSON::Parse(root->ToString())->ToString(), root->ToString());
}

// At most 15 significant digits are kept and trailing zeros dropped, so 0.1 + 0.2, which is
// slightly above 0.3, comes out as "0.3". Negative zero loses its sign.
TEST(JSONNumberText, Written) {
    // The layout depends on the decimal exponent after rounding: fixed from -4 to 14, "E" with at
    // least two exponent digits outside that. 0.0001 stays fixed and 1e-5 becomes "1E-05".
    // 999999999999999.9 needs a 16th digit, rounds up to 10 to the 15th and therefore switches to
    // "1E+15".
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {12345.678, "12345.678"},
        {3000000000.0, "3000000000"},
        {123456789012345.0, "123456789012345"},
        {1e14, "100000000000000"},
        {1e15, "1E+15"},
        {999999999999999.9, "1E+15"},
        {1234567890123456789.0, "1.23456789012346E+18"},
        {1e100, "1E+100"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1e-5, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONNumber::ToText(c.value), c.text) << c.text;
    }
}

// Rounding to 15 significant digits with the fixed or "E" layout is what printf's %.15G does; the
// writer's quicker paths must agree with it for every kind of double.
TEST(JSONNumberText, WrittenAsPrintfFifteenDigits) {
    // A fixed seed gives the same values on every run of the same build, so a reported mismatch
    // can be reproduced.
    std::mt19937_64 random(20261227);
    const auto reference = [](double value) {
        char text[40];
        // The longest result, such as a sign, 15 digits, a point and "E-324", is 22 characters,
        // well within the buffer.
        std::snprintf(text, sizeof text, "%.15G", value);
        return std::string(text);
    };
    int mismatches = 0;
    // Stopping at ten mismatches keeps a systematic error from flooding the report.
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        double value = 0.0;
        switch (i % 4) {
            case 0: {  // any bit pattern
                const std::uint64_t bits = random();
                // Copying the bytes reinterprets the bits without a conversion. The result may be
                // NaN or infinite, which the check further down filters out.
                std::memcpy(&value, &bits, sizeof value);
                break;
            }
            case 1:  // a short decimal
                // Up to eight digits divided by 1 to 10 to the 11th, so the short text needs no
                // rounding at 15 digits.
                value = static_cast<double>(random() % 100000000) /
                        std::pow(10.0, static_cast<double>(random() % 12));
                break;
            case 2:  // a long decimal around 1
                // Up to 16 digits, one more than the writer keeps, so the last one has to be
                // rounded away.
                value = static_cast<double>(random() % 10000000000000000ULL) / 1e15;
                break;
            default:  // close to a power of ten, where rounding changes the exponent
                // One step below or above a power from 1e-20 to 1e19. The double just below 1e15
                // is 999999999999999.875, which rounds to "1E+15" although the value itself is
                // smaller.
                value = std::nextafter(std::pow(10.0, static_cast<double>(random() % 40) - 20.0),
                                       random() % 2 ? 0.0 : INFINITY);
                break;
        }
        if (random() % 2) {
            value = -value;
        }
        // printf spells these differently: it writes "-0" for negative zero, where ToText gives
        // "0", and "NAN" or "INF" for the special values.
        if (!std::isfinite(value) || value == 0.0) {
            continue;
        }
        const std::string text = JSONNumber::ToText(value);
        if (text != reference(value)) {
            ++mismatches;
            ADD_FAILURE() << std::hexfloat << value << ": " << text << " instead of "
                          << reference(value);
        }
    }
}

// Well-formed decimal texts read as strtod reads them, to the last bit.
// Doubles whose 16th and 17th digits lie at or near the point halfway between two texts of 15
// digits, where rounding their shortest text instead of the value itself would go the wrong way:
// the value must still come out as printf rounds it.
TEST(JSONNumberText, WrittenAsPrintfNearHalfway) {
    std::mt19937_64 random(20261228);
    const auto reference = [](double value) {
        char text[40];
        std::snprintf(text, sizeof text, "%.15G", value);
        return std::string(text);
    };
    int mismatches = 0;
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        // Fifteen digits, then a tail of "5", "49" to "51" or "45" to "65" (and a few digits
        // more), at any decimal exponent.
        std::string digits = std::to_string(100000000000000ULL + random() % 900000000000000ULL);
        // Appended to 15 digits, "5" is a decimal tie, while the nearest double usually lies a
        // little above or below it. Only the exact value of the double tells which way to round.
        static constexpr const char* kTails[] = {
            "5", "50", "49", "51", "4", "6", "45", "55", "65", "5000001", "4999999", "50000000001"};
        digits += kTails[random() % std::size(kTails)];
        // The digits never start with zero, so the point after the first gives a normalized text,
        // with an exponent from -300 to 299.
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "e" +
                                 std::to_string(static_cast<int>(random() % 600) - 300);
        double value = std::strtod(text.c_str(), nullptr);
        if (random() % 2) {
            value = -value;
        }
        if (!std::isfinite(value) || value == 0.0) {
            continue;
        }
        // The neighbours on both sides are tried as well, since they may fall on the other side of
        // the tie. Aiming at value * 2 steps away from zero for either sign.
        for (const double candidate :
             {value, std::nextafter(value, 0.0), std::nextafter(value, value * 2)}) {
            if (JSONNumber::ToText(candidate) != reference(candidate)) {
                ++mismatches;
                ADD_FAILURE() << std::hexfloat << candidate << ": " << JSONNumber::ToText(candidate)
                              << " instead of " << reference(candidate);
            }
        }
    }
}

// Random decimal texts go through TryParse and strtod, and both must give the same double.
TEST(JSONNumberText, ReadAsStrtod) {
    std::mt19937_64 random(1766851200);
    int mismatches = 0;
    for (int i = 0; i < 100000 && mismatches < 10; ++i) {
        std::string text = random() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 18);
        // A point is written only between digits: 0 and the digit count both mean none. With 5
        // digits and point 2 the text looks like "12.345".
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 3 == 0) {
            text += random() % 2 ? "e" : "E-";
            text += std::to_string(random() % 40);
        }
        const auto value = JSONNumber::TryParse(text);
        const double expected = std::strtod(text.c_str(), nullptr);
        // The bytes are compared because == would treat 0.0 and -0.0 as equal, and "-0" must keep
        // its sign. Testing for a missing value first keeps the dereference valid.
        if (!value || std::memcmp(&*value, &expected, sizeof expected) != 0) {
            ++mismatches;
            // A refused text has no value to print, so NAN stands in for it.
            ADD_FAILURE() << text << " read as " << std::hexfloat << value.value_or(NAN)
                          << " instead of " << expected;
        }
    }
}

TEST(JSONNumberText, Read) {
    // Commas between digits are skipped, so "1,5" reads as 15, yet a leading comma is refused.
    // Underflow gives 0, overflow gives no value. The special names must match in case. The
    // largest double is written as 1.79769313486232E+308, which is rounded up beyond the range, so
    // exactly that text has to read as the maximum; one more in the last digit is refused.
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"1,5", 15.0},
        {"1,000,000.5", 1000000.5},
        {" 2\t", 2.0},
        {"+3", 3.0},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"007", 7.0},
        {"1e3", 1000.0},
        {"1E+2", 100.0},
        {"2.5e-1", 0.25},
        {"1e-400", 0.0},
        {"Infinity", INFINITY},
        {"-Infinity", -INFINITY},
        {"1.79769313486232E+308", std::numeric_limits<double>::max()},
        {"-1.79769313486232E+308", -std::numeric_limits<double>::max()},
        {"1.79769313486233E+308", std::nullopt},
        {"1e400", std::nullopt},
        {"abc", std::nullopt},
        {"1e", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
        {",5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 2", std::nullopt},
        {"nan", std::nullopt},
        {"infinity", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(JSONNumber::TryParse(c.text), c.value) << c.text;
    }
    // NaN is unequal to itself, so it cannot be a row of the table.
    EXPECT_TRUE(std::isnan(*JSONNumber::TryParse("NaN")));
    // Every written number reads back to the text it was written as.
    for (double value : {0.1, 1e-5, 1e21, 123.456, -7.25e-300, 6.02214076e23, 5e-324,
                         std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()}) {
        // The texts are compared rather than the doubles, because 15 digits do not always identify
        // one double.
        const std::string text = JSONNumber::ToText(value);
        EXPECT_EQ(JSONNumber::ToText(*JSONNumber::TryParse(text)), text);
    }
}

}  // namespace
