#pragma once
// OpenChest: what opening a chest granted: the chest product's own fields (none of an owned
// chest's) and one offered product per content roll. A backend answer nests the chest under
// "chest"; the record writes the chest's members at the top level beside "content".
#include <vector>

#include "sdk/retention/Chests/ChestProduct.h"
#include "sdk/shop/ShopRecordRefs.h"

namespace Vorlin::Services::Chest {

class OpenChest;
using OpenChestRef = Libs::JSON::JSONRef<OpenChest>;

class OpenChest final : public ChestProduct {
  public:
    OpenChest() = default;

    // A new record read from a backend answer {"chest": ..., "content": [...]}.
    [[nodiscard]] static OpenChestRef Create(const Libs::JSON::JSONObjectRef& json,
                                             const Shop::ShopCategoryPtr& category);
    // The chest's product fields (read from its JSON as a plain chest product, with its
    // category) and the offered products.
    [[nodiscard]] static OpenChestRef Create(const ChestProduct& chest,
                                             std::vector<Shop::OfferedProductPtr> offeredProducts);

    using ChestProduct::Init;
    // The chest from "chest" (an empty object when absent), Content from "content".
    void Init(const Libs::JSON::JSONObjectRef& json,
              const Shop::ShopCategoryPtr& category) override;
    // The chest product JSON, flat, then "content".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::vector<Shop::OfferedProductPtr> Content;
};

}  // namespace Vorlin::Services::Chest
