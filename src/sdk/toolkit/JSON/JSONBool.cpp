/*
 * Parses text into a boolean for JSONBool, trimming blanks at both ends before matching the two
 * words without regard to case.
 */
#include "sdk/toolkit/JSON/JSONBool.h"

#include "sdk/toolkit/JSON/JSONAscii.h"

namespace Vorlin::Libs::JSON {

namespace {
bool IsBlank(char c) {
    // The range covers codes 9 to 13, tab to carriage return; a null character counts as blank
    // too.
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}
}  // namespace

std::optional<bool> JSONBool::TryParse(std::string_view aText) {
    while (!aText.empty() && IsBlank(aText.front())) {
        aText.remove_prefix(1);
    }
    while (!aText.empty() && IsBlank(aText.back())) {
        aText.remove_suffix(1);
    }
    if (detail::EqualsIgnoringCase(aText, "true")) {
        return true;
    }
    if (detail::EqualsIgnoringCase(aText, "false")) {
        return false;
    }
    return std::nullopt;
}

void JSONBool::SetValue(std::string_view aValue) {
    if (const auto value = TryParse(aValue)) {
        m_Data = *value;
    }
}

}  // namespace Vorlin::Libs::JSON
