/*
 * Holds one text of a JSON tree, readable as a copy through the node interface or by reference.
 */
#pragma once
// JSONString: a text value (UTF-8).
#include <memory>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONString final : public JSONNode {
  public:
    explicit JSONString(std::string aData = {}) noexcept
        : JSONNode(Kind::String), m_Data(std::move(aData)) {}

    [[nodiscard]] static JSONRef<JSONString> Create(std::string aData) {
        return std::make_shared<JSONString>(std::move(aData));
    }

    [[nodiscard]] std::string Value() const override { return m_Data; }
    void SetValue(std::string_view aValue) override { m_Data.assign(aValue); }
    // The reference shows later SetValue changes and must not outlive the node.
    [[nodiscard]] const std::string& Text() const noexcept { return m_Data; }

  protected:
    [[nodiscard]] bool EqualsNode(const JSONNode& aOther) const override;

  private:
    friend class JSONParser;
    // The writer measures and escapes m_Data in place, without the copy that Value() makes.
    friend class JSONWriter;
    std::string m_Data;
};

}  // namespace Vorlin::Libs::JSON
