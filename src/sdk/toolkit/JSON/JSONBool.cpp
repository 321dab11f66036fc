#include "sdk/toolkit/JSON/JSONBool.h"

namespace Vorlin::Libs::JSON {

namespace {
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r') || c == '\0';
}

bool EqualsIgnoringCase(std::string_view aText, std::string_view aLowerWord) {
    if (aText.size() != aLowerWord.size()) {
        return false;
    }
    for (std::size_t i = 0; i < aText.size(); ++i) {
        char c = aText[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != aLowerWord[i]) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::optional<bool> JSONBool::TryParse(std::string_view aText) {
    while (!aText.empty() && IsBlank(aText.front())) {
        aText.remove_prefix(1);
    }
    while (!aText.empty() && IsBlank(aText.back())) {
        aText.remove_suffix(1);
    }
    if (EqualsIgnoringCase(aText, "true")) {
        return true;
    }
    if (EqualsIgnoringCase(aText, "false")) {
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
