#pragma once
// The settings assets that carry the economy's tables, each with four columns of which the game
// reads column 3:
//  - BrickValueScriptable: base values and profits of a delivery (entry 3 of each list).
//  - BrickMultiplierScriptable: one value multiplier per mine.
//  - UpgradePriceScriptable: the prices of an upgrader's levels, as decimal texts.
// The multiplier and price columns are imported by ReadData, when the asset is loaded, from the
// CSV file its csvFile names (a file beside the asset, "ProfitPrices.csv"): one line per row,
// fields separated by commas, at most four. A bad table fails the asset's load with the CSV's
// file and line.
//
//   Resources/Economy/Map0/ProfitPrices.json:
//     {"type": "UpgradePriceScriptable", "fields": {"csvFile": "ProfitPrices.csv"}}
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/ScriptableObject.h"

namespace Dunmere {

// The column every reader uses.
inline constexpr std::size_t kEconomyColumn = 3;
inline constexpr std::size_t kEconomyColumns = 4;

class BrickValueScriptable final : public Engine::ScriptableObject {
  public:
    std::vector<int> brickValues;
    std::vector<int> brickProfit;

    // Both lists need entry 3: a shorter one fails the load.
    void OnAfterLoad(const Engine::ResourceStore& store) override;
};

class BrickMultiplierScriptable final : public Engine::ScriptableObject {
  public:
    class ListWrapperFloat {
      public:
        std::vector<float> list;
        void Add(float value) { list.push_back(value); }
    };

    static constexpr char _lineSeperater = '\n';
    static constexpr char _fieldSeperator = ',';

    std::vector<ListWrapperFloat> mults;
    std::string csvFile;
    bool validate = false;

    // Replaces the columns with those of a CSV text: each field a whole number (unsigned 64-bit,
    // kept as float). An AssetError names file and line for a line with more than four fields,
    // an empty line (a final line feed too) or a field that is not a whole number.
    void ReadData(std::string_view text, const std::string& file);
    void OnAfterLoad(const Engine::ResourceStore& store) override;
};

class UpgradePriceScriptable final : public Engine::ScriptableObject {
  public:
    class ListWrapper {
      public:
        std::vector<std::string> list;
        void Add(std::string value) { list.push_back(std::move(value)); }
    };

    static constexpr char _lineSeperater = '\n';
    static constexpr char _fieldSeperator = ',';

    std::vector<ListWrapper> prices;
    std::string csvFile;
    bool validate = false;

    // Replaces the columns with those of a CSV text, the fields kept as texts; an empty line
    // adds an empty text to column 0 only. An AssetError names file and line for a line with
    // more than four fields or a field that is neither empty nor a coin amount.
    void ReadData(std::string_view text, const std::string& file);
    void OnAfterLoad(const Engine::ResourceStore& store) override;
};

// Registers the three asset types and their column records (idempotent).
void RegisterEconomyTableTypes();

}  // namespace Dunmere
