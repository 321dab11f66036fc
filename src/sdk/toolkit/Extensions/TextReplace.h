#pragma once
// Every occurrence of a placeholder in a text replaced by a value, in one pass: a value that
// holds the placeholder is not replaced again. An empty placeholder changes nothing.
#include <string>
#include <string_view>

namespace Vorlin::Tools::Extensions {

[[nodiscard]] inline std::string ReplaceAll(std::string_view text, std::string_view placeholder,
                                            std::string_view value) {
    if (placeholder.empty()) {
        return std::string(text);
    }
    std::string replaced;
    replaced.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at = text.find(placeholder); at != std::string_view::npos;
         at = text.find(placeholder, from)) {
        replaced.append(text, from, at - from);
        replaced.append(value);
        from = at + placeholder.size();
    }
    replaced.append(text, from, std::string_view::npos);
    return replaced;
}

}  // namespace Vorlin::Tools::Extensions
