#pragma once
// Text without its leading and trailing white space (a view into the same text).
#include <cctype>
#include <string_view>

namespace Vorlin::Tools::Extensions {

[[nodiscard]] inline std::string_view TrimBlanks(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace Vorlin::Tools::Extensions
