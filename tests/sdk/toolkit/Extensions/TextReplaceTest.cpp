/*
 * Checks ReplaceAll against a table of text, placeholder, value and expected result.
 */
#include "sdk/toolkit/Extensions/TextReplace.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Vorlin::Tools::Extensions::ReplaceAll;

TEST(TextReplaceTest, EveryOccurrenceOnceAndAnEmptyPlaceholderChangesNothing) {
    // In the second row the value contains the placeholder. Inserted text is not searched again,
    // so each match gains one x instead of growing forever.
    const std::vector<std::tuple<std::string, std::string, std::string, std::string>> cases = {
        {"@% and @%", "@%", "Dunmere", "Dunmere and Dunmere"},
        {"{{a}}{{a}}", "{{a}}", "{{a}}x", "{{a}}x{{a}}x"},
        {"no placeholder", "@%", "v", "no placeholder"},
        {"text", "", "v", "text"},
        {"", "@%", "v", ""},
    };
    for (const auto& [text, placeholder, value, expected] : cases) {
        EXPECT_EQ(ReplaceAll(text, placeholder, value), expected) << text << " / " << placeholder;
    }
}

}  // namespace
