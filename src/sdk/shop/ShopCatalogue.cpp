/*
 * Keeps the shop's categories in memory, fills and merges them, and applies quantity changes to
 * their products. The quantity operations resolve a reference to a product, let the product apply
 * its own rules, and call Save in a continuation once that has succeeded. Save puts this same
 * object into the cache, so cached and live catalogue share their state. Operations that finish
 * later capture a handle from Keep, so that the catalogue outlives them.
 */
#include "sdk/shop/ShopCatalogue.h"

#include <stdexcept>
#include <utility>

#include "sdk/environment/Cache/DataCache.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopLookup.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Shop {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONBasedClass;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Libs::JSON::JSONRef;
using Tools::LogSource;
using Tools::ShellLog;
using Tools::Runtime::StreamingAssets;

ShopCataloguePtr ShopCatalogue::Create(const JSONObjectRef& json) {
    auto catalogue = std::make_shared<ShopCatalogue>();
    catalogue->Init(json);
    return catalogue;
}

void ShopCatalogue::Init(const JSONObjectRef& json) {
    // Null leaves the catalogue as it was, so one created from null stays incomplete, whereas an
    // empty JSON object ends up complete.
    if (!json) {
        return;
    }
    // Only the flag is reset. Categories already held stay and are read into again, so a second
    // Init adds to the first.
    SkippedEmptyCategories = false;
    for (const auto& [key, value] : json->Members()) {
        const bool isArray = value != nullptr && value->IsArray();
        if (isArray && value->Count() == 0) {
            // The empty array creates no category and so cannot make the catalogue incomplete;
            // this flag is its only trace. Reading just {"a": []} into a new catalogue gives
            // IsComplete true with no categories.
            SkippedEmptyCategories = true;
            continue;
        }
        ShopCategoryPtr category = Catalogue.Get(key);
        if (!category) {
            category = std::make_shared<ShopCategory>();
            Catalogue.Set(key, category);
        }
        if (isArray) {
            category->InitWithProducts(value.As<Libs::JSON::JSONArray>());
        } else if (auto object = value.As<JSONObject>()) {
            category->Init(object);
        } else {
            ShellLog::Log(LogSource::Shop, MISFORMATTED);
        }
    }
    // Runs over all held categories, including those from an earlier Init. One incomplete category
    // is enough to make the result false.
    IsComplete = true;
    for (const auto& [key, category] : Catalogue) {
        IsComplete = IsComplete && category && category->IsComplete;
    }
}

JSONObjectRef ShopCatalogue::ToJSON() const {
    auto json = JSONObject::Create();
    for (const auto& [key, category] : Catalogue) {
        if (!category) {
            continue;
        }
        // The output is keyed by the category's own id and not by its key in the map, so a
        // category without one has no member name to go under.
        if (!category->CategoryId) {
            ShellLog::Log(LogSource::Shop, "A category without id is left out of the catalogue:",
                          category->ToJSON()->ToString());
            continue;
        }
        json->Add(*category->CategoryId, category->ToJSON());
    }
    return json;
}

bool ShopCatalogue::IsSame(const JSONRef<JSONBasedClass>& /*other*/) const {
    return true;
}

bool ShopCatalogue::Update(const JSONRef<JSONBasedClass>& other) {
    return Update(other, false);
}

bool ShopCatalogue::Update(const JSONRef<JSONBasedClass>& other, bool keepUserData) {
    // The cast gives null when other is not a catalogue, which is the one case that returns false.
    // True therefore does not mean that anything changed.
    const auto fresh = other.As<ShopCatalogue>();
    if (!fresh) {
        return false;
    }
    // Save caches the object itself, so a later load can hand back this very catalogue; there is
    // nothing to merge then.
    if (fresh.get() == this) {
        return true;
    }
    // Held categories are updated in place, so pointers to them elsewhere stay current. A category
    // not yet held is taken over as the same object and is then shared by both catalogues.
    // IsComplete and SkippedEmptyCategories are not touched; SetToComplete sets them.
    for (const auto& [key, category] : fresh->Catalogue) {
        if (const ShopCategoryPtr held = Catalogue.Get(key)) {
            held->Update(category, keepUserData);
        } else {
            Catalogue.Set(key, category);
        }
    }
    return true;
}

void ShopCatalogue::SetToComplete(bool isComplete, bool skippedEmptyCategories) {
    IsComplete = isComplete;
    SkippedEmptyCategories = skippedEmptyCategories;
}

void ShopCatalogue::Save(bool isAdmin) {
    const char* key = isAdmin ? ADMIN_CACHE_KEY : CACHE_KEY;
    // The handle is null for a catalogue not owned by a shared pointer, such as one on the stack.
    // The cache then gets a JSON snapshot that does not follow later changes.
    const auto self = std::static_pointer_cast<ShopCatalogue>(
        std::const_pointer_cast<JSONNode>(weak_from_this().lock()));
    if (self) {
        // The cache holds the catalogue object itself: later loads share it.
        DataCache::CacheOne(key, ShopCataloguePtr(self), -1, TIME_UNIT::Milliseconds);
    } else {
        DataCache::CacheJSONObject(key, ToJSON(), -1, TIME_UNIT::Milliseconds);
    }
    // The shipped default is written only by development tooling; the running application has no
    // location for it, and the catalogue is not written out for nothing.
    if (StreamingAssets::_getFilePath(FILE_PATH)) {
        StreamingAssets::SaveObject(FILE_PATH, ToJSON());
    }
}

ShopCategoryPtr ShopCatalogue::GetCategory(std::string_view categoryId) const {
    return Catalogue.Get(categoryId);
}

void ShopCatalogue::AddCategory(const ShopCategoryPtr& shopCategory, bool isAdmin) {
    if (!shopCategory) {
        return;
    }
    // A category without an id is held under the empty key, so a second one merges into the first.
    const std::string key = shopCategory->CategoryId.value_or("");
    if (const ShopCategoryPtr held = Catalogue.Get(key)) {
        // False from the category's Update ends the call here, which spares a needless write to
        // the cache.
        if (!held->Update(shopCategory)) {
            return;
        }
    } else {
        IsComplete = false;
        Catalogue.Set(key, shopCategory);
    }
    Save(isAdmin);
}

namespace {

// This catalogue as a handle that keeps it alive through a continuation (null for one not made
// through a shared pointer, which then must outlive the operation).
ShopCataloguePtr Keep(const ShopCatalogue& catalogue) {
    return ShopCataloguePtr(std::static_pointer_cast<ShopCatalogue>(
        std::const_pointer_cast<Libs::JSON::JSONNode>(catalogue.weak_from_this().lock())));
}

// Returns the reference it was given, so the result is valid only as long as the caller's pointer.
// The exception is meant to be thrown inside a continuation, where name tells which reference
// failed.
const ShopProductPtr& Found(const ShopProductPtr& product, const std::string& name) {
    if (!product) {
        throw std::runtime_error("No product " + name + " in the catalogue");
    }
    return product;
}

}  // namespace

Platform::Promise<ShopProductPtr> ShopCatalogue::AddProduct(const ShopProductPtr& shopProduct,
                                                            bool isAdmin) {
    if (!shopProduct) {
        return Platform::Promise<ShopProductPtr>::Rejected(
            std::invalid_argument("No product to add to the catalogue"));
    }
    // The continuation uses this after the lookup has finished; the captured handle holds the
    // catalogue until then.
    auto keep = Keep(*this);
    return ShopLookup::GetCategory(shopProduct->CategoryId.value_or(""), isAdmin, nullptr,
                                   ShopProductPtr())
        .Then([this, keep, shopProduct, isAdmin](const ShopCategoryPtr& category) {
            if (!category) {
                throw std::runtime_error("No category " + shopProduct->CategoryId.value_or("") +
                                         " for the product " + shopProduct->CategoryProductId());
            }
            // The merge goes into the category the lookup resolved, and the catalogue is saved
            // only if the category reports a change.
            if (category->AddProduct(shopProduct, false)) {
                Save(isAdmin);
            }
            // Gives back the instance the category holds, which after a merge can be another
            // object than the shopProduct passed in.
            return category->Products.Get(shopProduct->ProductId.value_or(""));
        });
}

Platform::Promise<ShopProductPtr> ShopCatalogue::SetProductQuantity(
    const ShopProductRef& productRef, CURRENCY compensationCurrency) {
    auto keep = Keep(*this);
    // Quantity and description are copied now because productRef is only borrowed and may be gone
    // when the lookup resolves.
    const int quantity = productRef.Quantity;
    return productRef.GetShopProduct(false).Then(
        [this, keep, quantity, compensationCurrency,
         name = productRef.Describe()](const ShopProductPtr& found) {
            const ShopProductPtr& product = Found(found, name);
            // Capturing product by value copies the shared pointer although product is a
            // reference, so the inner continuation does not depend on found. Save waits for
            // SetQuantity to resolve, so a rejected change is not saved.
            return product->SetQuantity(quantity, compensationCurrency)
                .Then([this, keep, product](int) {
                    Save(false);
                    return product;
                });
        });
}

Platform::Promise<OfferedProductPtr> ShopCatalogue::TrySetProductQuantity(
    const ShopProductRef& productRef, CURRENCY compensationCurrency) {
    auto keep = Keep(*this);
    const int quantity = productRef.Quantity;
    return productRef.GetShopProduct(false).Then(
        [this, keep, quantity, compensationCurrency,
         name = productRef.Describe()](const ShopProductPtr& found) {
            // Does not save here, because the overload taking a product does so itself.
            return TrySetProductQuantity(Found(found, name), quantity, compensationCurrency);
        });
}

Platform::Promise<OfferedProductPtr> ShopCatalogue::TrySetProductQuantity(
    const ShopProductPtr& product, int quantity, CURRENCY compensationCurrency) {
    if (!product) {
        return Platform::Promise<OfferedProductPtr>::Rejected(
            std::invalid_argument("No product to set the quantity of"));
    }
    auto keep = Keep(*this);
    return product->TrySetQuantity(quantity, compensationCurrency)
        .Then([this, keep](const OfferedProductPtr& offered) {
            Save(false);
            return offered;
        });
}

Platform::Promise<ShopProductPtr> ShopCatalogue::AddProductQuantity(
    const ShopProductRef& productRef, bool doSave, CURRENCY compensationCurrency,
    bool returnNullForNoUpdate) {
    auto keep = Keep(*this);
    const int quantity = productRef.Quantity;
    return productRef.GetShopProduct(false).Then(
        [this, keep, quantity, doSave, compensationCurrency, returnNullForNoUpdate,
         name = productRef.Describe()](const ShopProductPtr& found) {
            // A copy of the pointer, which the inner continuation needs once found is out of
            // scope.
            const ShopProductPtr product = Found(found, name);
            return product->TryAddQuantity(quantity, compensationCurrency)
                .Then([this, keep, product, doSave,
                       returnNullForNoUpdate](const OfferedProductPtr& offered) {
                    // Depends on doSave alone, so the catalogue is also saved when money was paid
                    // instead of units.
                    if (doSave) {
                        Save(false);
                    }
                    // With returnNullForNoUpdate true, an offer that carries a transaction
                    // resolves to null and one without resolves to the product. With it false, the
                    // product comes back either way, and the caller cannot see that money was
                    // paid.
                    return returnNullForNoUpdate && offered->HasMoneyCompensation()
                               ? ShopProductPtr()
                               : product;
                });
        });
}

Platform::Promise<OfferedProductPtr> ShopCatalogue::TryAddProductQuantity(
    const ShopProductRef& productRef, CURRENCY compensationCurrency) {
    auto keep = Keep(*this);
    const int quantity = productRef.Quantity;
    return productRef.GetShopProduct(false).Then(
        [this, keep, quantity, compensationCurrency,
         name = productRef.Describe()](const ShopProductPtr& found) {
            // The overload saves after the units are added, so this continuation only passes its
            // promise on.
            return TryAddProductQuantity(Found(found, name), quantity, compensationCurrency);
        });
}

Platform::Promise<OfferedProductPtr> ShopCatalogue::TryAddProductQuantity(
    const ShopProductPtr& product, int quantity, CURRENCY compensationCurrency) {
    if (!product) {
        return Platform::Promise<OfferedProductPtr>::Rejected(
            std::invalid_argument("No product to add units of"));
    }
    auto keep = Keep(*this);
    return product->TryAddQuantity(quantity, compensationCurrency)
        .Then([this, keep](const OfferedProductPtr& offered) {
            // Saves whether units were added or money was paid; the offered product tells the
            // caller which of the two happened.
            Save(false);
            return offered;
        });
}

}  // namespace Vorlin::Services::Shop
