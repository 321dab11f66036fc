#pragma once
// WordTranslation: the texts of one key of the translation table, by language code, in the order
// the table gave them.
//
//   WordTranslation word(JSON::Parse(R"({"en": "Play", "fr": "Jouer"})").As<JSONObject>());
//   word.TryGetTranslation("fr");   // "Jouer"
//   word.TryGetTranslation("de");   // "Play" (English stands in)
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Localization {

class WordTranslation : public Libs::JSON::JSONBasedClass {
  public:
    using Translations = std::vector<std::pair<std::string, std::string>>;

    WordTranslation() = default;
    explicit WordTranslation(const Libs::JSON::JSONObjectRef& json) { WordTranslation::Init(json); }

    using JSONBasedClass::Init;
    // Replaces the texts with the members of json (code -> text). A member whose value is not a
    // text is skipped with a warning; a null object leaves no texts.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // Not available for translations: throws std::logic_error.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    // Not available for translations: throws std::logic_error.
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    // The text for the code, else the English text, else nothing.
    [[nodiscard]] std::optional<std::string> TryGetTranslation(std::string_view key) const;
    // "{code, text} " for each text, in order.
    [[nodiscard]] std::string ToString() const override;

    [[nodiscard]] const Translations& translations() const { return translations_; }

  private:
    Translations translations_;
};

}  // namespace Vorlin::Services::Localization
