#pragma once
// JSONObjectClass: a record that holds any JSON object unchanged, for raw JSON through the record
// machinery.
#include <string>
#include <string_view>
#include <vector>

#include "sdk/toolkit/JSON/JSONBasedClass.h"

namespace Vorlin::Libs::JSON {

class JSONObjectClass : public JSONBasedClass {
  public:
    ~JSONObjectClass() override;

    using JSONBasedClass::Init;
    // Data = json, or a new empty object when json is null.
    void Init(const JSONObjectRef& json) override;
    // Data itself, not a copy.
    [[nodiscard]] JSONObjectRef ToJSON() const override { return Data; }
    // The compact text of Data ("" while Data is null).
    [[nodiscard]] std::string GetPageIndex(std::string_view pageIndexKey) const override;

    JSONObjectRef Data;  // null until Init

  protected:
    void TakeChildren(std::vector<JSONNodeRef>& aOut) noexcept override;
};

}  // namespace Vorlin::Libs::JSON
