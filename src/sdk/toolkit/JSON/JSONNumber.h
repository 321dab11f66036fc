#pragma once
// JSONNumber: every number, held as a 64-bit float; also the model's number text rules.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONNumber final : public JSONNode {
  public:
    explicit JSONNumber(double aData = 0.0) noexcept : JSONNode(Kind::Number), m_Data(aData) {}

    [[nodiscard]] static JSONRef<JSONNumber> Create(double aData) {
        return std::make_shared<JSONNumber>(aData);
    }

    // The number text; setting a text that does not read as a number keeps the value.
    [[nodiscard]] std::string Value() const override { return ToText(m_Data); }
    void SetValue(std::string_view aValue) override;

    double AsDouble() override { return m_Data; }
    void SetAsDouble(double aValue) override { m_Data = aValue; }
    bool AsBool() override { return true; }
    [[nodiscard]] double Data() const noexcept { return m_Data; }

    // Shortest text of at most 15 significant digits, "." as separator; fixed notation for decimal
    // exponents -4 to 14, else "E", a sign and two or more digits; "NaN", "Infinity", "-Infinity".
    [[nodiscard]] static std::string ToText(double aValue);
    static void AppendText(std::string& aOut, double aValue);
    // Writes the text at aOut, which has room for kLongestText characters; returns its end.
    static char* WriteText(char* aOut, double aValue);
    static constexpr std::size_t kLongestText = 32;
    // Reads surrounding blanks, a sign, digits with "," group separators, one "." fraction, an
    // optional exponent, or one of the three special words. Values beyond the double range do not
    // read; values below it read as zero.
    [[nodiscard]] static std::optional<double> TryParse(std::string_view aText);
    // The same, into aValue; false (aValue unchanged) when the text does not read.
    [[nodiscard]] static bool TryParse(std::string_view aText, double& aValue);

  protected:
    [[nodiscard]] bool EqualsNode(const JSONNode& aOther) const override;

  private:
    friend class JSONWriter;
    double m_Data;
};

}  // namespace Vorlin::Libs::JSON
