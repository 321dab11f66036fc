/*
 * A JSON node that adds no data to its base, so its text, truth value and equality follow from its
 * kind alone.
 */
#pragma once
// JSONNull: the literal null. Containers never hold one.
#include <memory>
#include <string>

#include "sdk/toolkit/JSON/JSONNode.h"

namespace Vorlin::Libs::JSON {

class JSONNull final : public JSONNode {
  public:
    JSONNull() noexcept : JSONNode(Kind::NullValue) {}

    // Each call makes a separate node, so two nulls can be equal yet differ as pointers.
    [[nodiscard]] static JSONRef<JSONNull> Create() { return std::make_shared<JSONNull>(); }

    [[nodiscard]] std::string Value() const override { return "null"; }
    bool AsBool() override { return false; }

  protected:
    [[nodiscard]] bool EqualsNode(const JSONNode& aOther) const override { return aOther.IsNull(); }
};

}  // namespace Vorlin::Libs::JSON
