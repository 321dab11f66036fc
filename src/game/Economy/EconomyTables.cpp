/*
 * Loads and checks the economy's table assets. After an asset is loaded, OnAfterLoad takes the CSV
 * text from CsvBeside, if a file is named, and hands it to ReadData, which splits it into lines
 * and fields and turns rows into four columns. The column count is checked last, so it covers both
 * imported columns and those set directly in the asset. Each problem ends as an AssetError that
 * names the place, which stops the load.
 */
#include "game/Economy/EconomyTables.h"

#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>

#include "game/Economy/BigInteger.h"
#include "platform/engine/AssetError.h"
#include "platform/engine/Resources.h"
#include "platform/engine/TypeRegistry.h"

namespace Dunmere {
namespace {

// Returns views into text, which must outlive them. Empty parts are kept: "1,,2" gives three
// parts, an empty text gives one empty part, and a separator at the end adds an empty last part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The line number counts from 1, as an editor shows it.
[[noreturn]] void FailLine(const std::string& file, std::size_t line, const std::string& problem) {
    throw Engine::AssetError(file, "line " + std::to_string(line), problem);
}

// The CSV file an asset names, beside the asset: its text and its name for errors.
struct CsvSource {
    std::string text;
    std::string file;
};

// Gives nothing when the asset names no CSV, so the columns from its own fields stay in use. The
// path is relative to the asset's folder: "ProfitPrices.csv" for the asset
// Economy/Map0/ProfitPrices becomes Economy/Map0/ProfitPrices.csv.
std::optional<CsvSource> CsvBeside(const Engine::ScriptableObject& asset,
                                   const std::string& csvFile, const Engine::ResourceStore& store) {
    if (csvFile.empty()) {
        return std::nullopt;
    }
    const std::string path =
        (std::filesystem::path(asset.assetPath()).parent_path() / csvFile).generic_string();
    const std::string display = "Resources/" + path;
    std::optional<std::string> text = store.LoadText(path);
    // The error points at the asset's csvFile field, since that is the entry naming a file that
    // could not be read.
    if (!text) {
        throw Engine::AssetError("Resources/" + asset.assetPath() + ".json", "/fields/csvFile",
                                 "cannot read the table \"" + display + "\"");
    }
    return CsvSource{*std::move(text), display};
}

// An empty result means no problem. Only the number of columns is checked, not their lengths, so a
// column may still be empty.
template <class Column>
std::string ColumnProblem(const std::vector<Column>& columns) {
    return columns.size() < kEconomyColumns ? "a table needs four columns" : "";
}

std::string FourEntries(const std::vector<int>& entries) {
    return entries.size() <= kEconomyColumn ? "needs at least four entries (entry 3 is read)" : "";
}

}  // namespace

void BrickValueScriptable::OnAfterLoad(const Engine::ResourceStore& /*store*/) {
    // The lists are checked in this order, and the first one that is too short is the one
    // reported.
    for (const auto& [name, entries] :
         {std::pair{"brickValues", &brickValues}, std::pair{"brickProfit", &brickProfit}}) {
        if (const std::string problem = FourEntries(*entries); !problem.empty()) {
            throw Engine::AssetError("Resources/" + assetPath() + ".json",
                                     std::string("/fields/") + name, problem);
        }
    }
}

void BrickMultiplierScriptable::ReadData(std::string_view text, const std::string& file) {
    // Filled apart from mults and moved in at the end, so a bad line leaves the present columns
    // untouched.
    std::vector<ListWrapperFloat> columns(kEconomyColumns);
    const auto lines = Split(text, _lineSeperater);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        if (lines[i].empty()) {
            FailLine(file, lineNumber, "empty line in the multiplier table");
        }
        const auto fields = Split(lines[i], _fieldSeperator);
        // Must come before the loop below, which uses the field number as an index into the four
        // columns. A line with fewer fields is accepted and adds nothing to the remaining columns,
        // so columns can differ in length.
        if (fields.size() > kEconomyColumns) {
            FailLine(file, lineNumber,
                     "more than four fields (" + std::to_string(fields.size()) + ")");
        }
        for (std::size_t k = 0; k < fields.size(); ++k) {
            std::uint64_t whole = 0;
            const std::string_view field = fields[k];
            const auto [end, error] =
                std::from_chars(field.data(), field.data() + field.size(), whole);
            // from_chars stops at the first character it cannot use, so the end test is what
            // rejects "1.5", "12x" or a carriage return left before the line feed. A number beyond
            // 64 bits is reported through error.
            if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
                FailLine(file, lineNumber,
                         "field " + std::to_string(k) + " \"" + std::string(field) +
                             "\" is not a whole number");
            }
            // Float holds whole numbers exactly up to 2^24; 16777217 is kept as 16777216.
            columns[k].Add(static_cast<float>(whole));
        }
    }
    mults = std::move(columns);
}

void BrickMultiplierScriptable::OnAfterLoad(const Engine::ResourceStore& store) {
    // A named CSV replaces any mults the asset's own fields have set.
    if (auto csv = CsvBeside(*this, csvFile, store)) {
        ReadData(csv->text, csv->file);
    }
    if (const std::string problem = ColumnProblem(mults); !problem.empty()) {
        throw Engine::AssetError("Resources/" + assetPath() + ".json", "/fields/mults", problem);
    }
}

void UpgradePriceScriptable::ReadData(std::string_view text, const std::string& file) {
    // As with the multipliers, prices changes only once the whole text has been accepted.
    std::vector<ListWrapper> columns(kEconomyColumns);
    const auto lines = Split(text, _lineSeperater);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t lineNumber = i + 1;
        const auto fields = Split(lines[i], _fieldSeperator);
        if (fields.size() > kEconomyColumns) {
            FailLine(file, lineNumber,
                     "more than four fields (" + std::to_string(fields.size()) + ")");
        }
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const std::string_view field = fields[k];
            // An empty field passes and is still added as an empty text, so the entries after it
            // keep their row: "5,,7" puts "" into column 1.
            if (!field.empty() && !BigInteger::IsCoinText(field)) {
                FailLine(file, lineNumber,
                         "field " + std::to_string(k) + " \"" + std::string(field) +
                             "\" is not a price (decimal digits)");
            }
            // Copied into a string, because the field is a view into the CSV text, which is gone
            // once OnAfterLoad ends.
            columns[k].Add(std::string(field));
        }
    }
    prices = std::move(columns);
}

void UpgradePriceScriptable::OnAfterLoad(const Engine::ResourceStore& store) {
    if (auto csv = CsvBeside(*this, csvFile, store)) {
        ReadData(csv->text, csv->file);
    }
    if (const std::string problem = ColumnProblem(prices); !problem.empty()) {
        throw Engine::AssetError("Resources/" + assetPath() + ".json", "/fields/prices", problem);
    }
}

// The two column records are registered ahead of the assets whose mults and prices are lists of
// them.
void RegisterEconomyTableTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<BrickMultiplierScriptable::ListWrapperFloat>("ListWrapperFloat")
        .Field("list", &BrickMultiplierScriptable::ListWrapperFloat::list);
    registry.AddRecord<UpgradePriceScriptable::ListWrapper>("ListWrapper")
        .Field("list", &UpgradePriceScriptable::ListWrapper::list);
    registry.Add<BrickValueScriptable, Engine::ScriptableObject>("BrickValueScriptable")
        .Field("brickValues", &BrickValueScriptable::brickValues)
        .Field("brickProfit", &BrickValueScriptable::brickProfit);
    registry.Add<BrickMultiplierScriptable, Engine::ScriptableObject>("BrickMultiplierScriptable")
        .Field("mults", &BrickMultiplierScriptable::mults)
        .Field("csvFile", &BrickMultiplierScriptable::csvFile)
        .Field("validate", &BrickMultiplierScriptable::validate);
    registry.Add<UpgradePriceScriptable, Engine::ScriptableObject>("UpgradePriceScriptable")
        .Field("prices", &UpgradePriceScriptable::prices)
        .Field("csvFile", &UpgradePriceScriptable::csvFile)
        .Field("validate", &UpgradePriceScriptable::validate);
}

}  // namespace Dunmere
