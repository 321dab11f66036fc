#pragma once
// JSONBinary: bytes held as upper-case hexadecimal pairs joined by "-" (01-AB-FF), written
// without quotes, so a document holding one reads back with a string in its place.
#include <memory>
#include <string>
#include <string_view>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONBinary final : public JSONNode {
  public:
    explicit JSONBinary(const JSONBytes& aBytes);

    [[nodiscard]] static JSONRef<JSONBinary> Create(const JSONBytes& aBytes) {
        return std::make_shared<JSONBinary>(aBytes);
    }

    [[nodiscard]] std::string Value() const override { return _value; }
    void SetValue(std::string_view aValue) override { _value.assign(aValue); }
    // The bytes read back from the text; throws JSONException when it is not hexadecimal pairs.
    [[nodiscard]] JSONBytes Bytes() const;
    JSONBytes AsBytes() override { return Bytes(); }

    [[nodiscard]] static std::string ToHex(const JSONBytes& aBytes);

  private:
    friend class JSONWriter;
    std::string _value;
};

}  // namespace Vorlin::Libs::JSON
