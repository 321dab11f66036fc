#pragma once
// TEXTCASE_TYPE and the case changes of shown texts, by the rules of a culture (a language code
// such as "tr" or "de"; empty for the rules common to every language):
//
//   ToUpperText("istanbul", "tr");   // "İSTANBUL"
//   ToUpperText("Straße", "de");     // "STRASSE"
//
// Texts are UTF-8; a byte that is not valid UTF-8 stays as it is.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"

namespace Vorlin::Services::Localization {

enum class TEXTCASE_TYPE : std::int32_t { ORIGINAL_CASE = 0, UPPER_CASE = 1, LOWER_CASE = 2 };

[[nodiscard]] std::string ToUpperText(std::string_view text, const std::string& culture = {});
[[nodiscard]] std::string ToLowerText(std::string_view text, const std::string& culture = {});
// The text in the case asked for.
[[nodiscard]] std::string ApplyTextCase(std::string_view text, TEXTCASE_TYPE caseType,
                                        const std::string& culture = {});

}  // namespace Vorlin::Services::Localization

template <>
struct Engine::EnumNames<Vorlin::Services::Localization::TEXTCASE_TYPE> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Vorlin::Services::Localization::TEXTCASE_TYPE, const char*>>
    Names() {
        using enum Vorlin::Services::Localization::TEXTCASE_TYPE;
        return {{ORIGINAL_CASE, "ORIGINAL_CASE"},
                {UPPER_CASE, "UPPER_CASE"},
                {LOWER_CASE, "LOWER_CASE"}};
    }
};
