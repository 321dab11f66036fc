#pragma once
// LanguageConverter: the device's system language as a two-letter language code. One table
// gives the codes of texts shown on the device, a smaller one the codes the backend knows (the
// request layer sends the latter as "language"). Languages without an entry read as English.
//
//   std::string shown = LanguageConverter::GetSystemLanguageFormated();        // "de"
//   std::string sent = LanguageConverter::GetSystemLanguageFormatedForBack();  // "en"
//
// The tables are built together on first use and never change afterwards. Any thread may call.
#include <functional>
#include <map>
#include <string>

namespace Vorlin::Services::Localization {

class LanguageConverter {
  public:
    using Table = std::map<std::string, std::string, std::less<>>;

    LanguageConverter() = delete;

    // The system language as the engine reports it ("German", "ChineseSimplified", ...).
    [[nodiscard]] static std::string SystemLanguage();

    // The device-table code of the system language.
    [[nodiscard]] static std::string GetSystemLanguageFormated();
    // The backend-table code of the system language.
    [[nodiscard]] static std::string GetSystemLanguageFormatedForBack();
    // The code from the device table (local) or the backend table; the table's English code when
    // the language has no entry. Builds the tables when they do not exist yet.
    [[nodiscard]] static std::string GetFromDictionnary(bool local);
    // The table itself; null before first use. The table stays valid until Reset.
    [[nodiscard]] static const Table* GetDictionary(bool local);

    // Build the tables (Initialize builds both); a table that exists is kept.
    static void Initialize();
    static void BackInit();
    static void LocalInit();

    // Forgets both tables, as in a fresh process. For tests.
    static void Reset();
};

}  // namespace Vorlin::Services::Localization
