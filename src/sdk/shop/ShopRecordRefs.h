#pragma once
// The shop's record types by name, and the shared handles they are held through, for headers
// that name them without needing their definitions.
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Shop {

class ShopCatalogue;
class ShopCategory;
class ShopProduct;
class ShopProductPack;
class ShopProductRef;
class OfferedProduct;
class ShopProductPrices;
class ShopProductAsset;
class Transaction;

using ShopCataloguePtr = Libs::JSON::JSONRef<ShopCatalogue>;
using ShopCategoryPtr = Libs::JSON::JSONRef<ShopCategory>;
using ShopProductPtr = Libs::JSON::JSONRef<ShopProduct>;
using ShopProductPackPtr = Libs::JSON::JSONRef<ShopProductPack>;
using ShopProductRefPtr = Libs::JSON::JSONRef<ShopProductRef>;
using OfferedProductPtr = Libs::JSON::JSONRef<OfferedProduct>;

}  // namespace Vorlin::Services::Shop
