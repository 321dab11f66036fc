/*
 * Reads one entry's object of texts into an ordered list and answers lookups by scanning that
 * list, with English as the fallback.
 */
#include "sdk/environment/Localisation/WordTranslation.h"

#include <stdexcept>

#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Localization {

using Libs::JSON::JSONObjectRef;

void WordTranslation::Init(const JSONObjectRef& json) {
    // Emptied before the null check, so a second Init never mixes old texts with new ones.
    translations_.clear();
    if (!json) {
        return;
    }
    for (const auto& [code, value] : *json) {
        if (!value || !value->IsString()) {
            Tools::ShellLog::LogWarning("Translation for \"" + code +
                                        "\" skipped: its value is not a text.");
            continue;
        }
        translations_.emplace_back(code, value.ToText());
    }
}

JSONObjectRef WordTranslation::ToJSON() const {
    throw std::logic_error("WordTranslation.ToJSON is not implemented");
}

std::string WordTranslation::GetPageIndex(std::string_view /*pageIndexKey*/) const {
    throw std::logic_error("WordTranslation.GetPageIndex is not implemented");
}

std::optional<std::string> WordTranslation::TryGetTranslation(std::string_view key) const {
    const std::string* english = nullptr;
    for (const auto& [code, text] : translations_) {
        // Codes must match exactly: "fr-CA" does not find "fr" and gets the English text, if there
        // is one.
        if (code == key) {
            return text;
        }
        if (english == nullptr && code == "en") {
            // Remembered but not returned yet, because the code asked for may still follow. The
            // pointer holds since the list does not change here.
            english = &text;
        }
    }
    if (english != nullptr) {
        return *english;
    }
    return std::nullopt;
}

std::string WordTranslation::ToString() const {
    std::string text;
    for (const auto& [code, translation] : translations_) {
        text += "{" + code + ", " + translation + "} ";
    }
    return text;
}

}  // namespace Vorlin::Services::Localization
