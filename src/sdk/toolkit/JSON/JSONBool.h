#pragma once
// JSONBool: true or false.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONBool final : public JSONNode {
  public:
    explicit JSONBool(bool aData = false) noexcept : JSONNode(Kind::Boolean), m_Data(aData) {}

    [[nodiscard]] static JSONRef<JSONBool> Create(bool aData) {
        return std::make_shared<JSONBool>(aData);
    }

    [[nodiscard]] std::string Value() const override { return m_Data ? "true" : "false"; }
    // Reads "true" or "false" in any letter case with surrounding blanks; else keeps the value.
    void SetValue(std::string_view aValue) override;
    bool AsBool() override { return m_Data; }
    void SetAsBool(bool aValue) override { m_Data = aValue; }
    [[nodiscard]] bool Data() const noexcept { return m_Data; }

    // "true" or "false" in any letter case, surrounding blanks allowed.
    [[nodiscard]] static std::optional<bool> TryParse(std::string_view aText);

  private:
    friend class JSONWriter;
    bool m_Data;
};

}  // namespace Vorlin::Libs::JSON
