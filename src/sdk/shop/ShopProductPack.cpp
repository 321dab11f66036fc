/*
 * Reads, writes, merges and copies a product whose content is a list of references. Reading and
 * writing run the base product's step first and then handle "content", so a pack is the product's
 * JSON with one more member. Clone depends on that pair: a field that either side leaves out is
 * missing from the copy.
 */
#include "sdk/shop/ShopProductPack.h"

#include <stdexcept>

#include "sdk/shop/ShopRecordFields.h"
#include "sdk/toolkit/JSON/JSONExtensions.h"

namespace Vorlin::Services::Shop {

using Libs::JSON::JSONBasedClass;
using Libs::JSON::JSONObjectRef;
using Libs::JSON::JSONRef;

ShopProductPackPtr ShopProductPack::Create(const JSONObjectRef& json,
                                           const ShopCategoryPtr& category) {
    auto pack = std::make_shared<ShopProductPack>();
    pack->Init(json, category);
    return pack;
}

void ShopProductPack::Init(const JSONObjectRef& json, const ShopCategoryPtr& category) {
    ShopProduct::Init(json, category);
    Content.clear();
    if (const auto content = ShopFields::Array(json, "content")) {
        for (const Libs::JSON::JSONNodeRef& element : content->Children()) {
            // An element that is not an object becomes null here and yields an empty reference, so
            // Content keeps one entry per array element.
            Content.push_back(ShopProductRef::Create(element.As<Libs::JSON::JSONObject>()));
        }
    }
}

JSONObjectRef ShopProductPack::ToJSON() const {
    JSONObjectRef json = ShopProduct::ToJSON();
    json->Set("content", Tools::Extensions::JSONExtensions::ConvertIntoJSONArray(Content));
    return json;
}

bool ShopProductPack::Update(const JSONRef<JSONBasedClass>& other) {
    if (!other.Is<ShopProduct>()) {
        return false;
    }
    ShopProduct::Update(other, false);
    const auto pack = other.As<ShopProductPack>();
    if (!pack) {
        throw std::invalid_argument("A product pack can only be merged with a product pack, not " +
                                    other.As<ShopProduct>()->CategoryProductId());
    }
    // The list is replaced, not merged, and the handles are shared: both packs then point to the
    // same references.
    Content = pack->Content;
    return true;
}

ShopProductPtr ShopProductPack::Clone() const {
    return Create(ToJSON(), Category());
}

}  // namespace Vorlin::Services::Shop
