/*
 * Builds the record of an opened chest, either from a backend answer or from a known chest and its
 * drawn products. Both ways fill the chest fields through ChestProduct::Init and then Content;
 * ToJSON writes the two side by side.
 */
#include "sdk/retention/Chests/OpenChest.h"

#include <utility>

#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopRecordFields.h"

namespace Vorlin::Services::Chest {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
namespace ShopFields = Shop::ShopFields;

OpenChestRef OpenChest::Create(const JSONObjectRef& json, const Shop::ShopCategoryPtr& category) {
    auto open = std::make_shared<OpenChest>();
    open->Init(json, category);
    return open;
}

// Calls the base Init by name, because this class's own Init would look for a nested "chest" that
// the flat product JSON does not have.
OpenChestRef OpenChest::Create(const ChestProduct& chest,
                               std::vector<Shop::OfferedProductPtr> offeredProducts) {
    auto open = std::make_shared<OpenChest>();
    // Read as a plain chest product: an owned chest's members are not this record's.
    open->ChestProduct::Init(chest.ToJSON(), chest.Category());
    open->Content = std::move(offeredProducts);
    return open;
}

void OpenChest::Init(const JSONObjectRef& json, const Shop::ShopCategoryPtr& category) {
    const JSONObjectRef chest = ShopFields::Object(json, "chest");
    // The empty object stands in for a missing chest because ReadChestMembers ignores null and
    // would leave earlier rolls in place.
    ChestProduct::Init(chest ? chest : JSONObject::Create(), category);
    if (!json) {
        return;
    }
    Content.clear();
    if (const auto content = ShopFields::Array(json, "content")) {
        for (const JSONNodeRef& element : content->Children()) {
            // Entries that are not objects are dropped, so three entries with one malformed give
            // two products.
            if (const auto offered = element.As<JSONObject>()) {
                Content.push_back(Shop::OfferedProduct::Create(offered));
            }
        }
    }
}

JSONObjectRef OpenChest::ToJSON() const {
    JSONObjectRef json = ChestProduct::ToJSON();
    auto content = JSONArray::Create();
    for (const Shop::OfferedProductPtr& offered : Content) {
        if (offered) {
            content->Add(offered->ToJSON());
        }
    }
    json->Add("content", content);
    return json;
}

}  // namespace Vorlin::Services::Chest
