/*
 * Serves categories, levels and tags of the shop out of a cached catalogue and asks the backend
 * only for what that catalogue does not yet hold in full. A request first obtains the catalogue,
 * looks for a local answer, and otherwise loads the data, merges it into the catalogue and returns
 * the catalogue's own objects. Completeness flags on the catalogue and its categories decide
 * between the two paths, so they must be set only after the matching data has been merged. The
 * records reach back into this code through ShopLookup, which has to be installed before they are
 * used.
 */
#include "sdk/shop/ShopSDK.h"

#include <utility>

#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"
#include "sdk/shop/ShopLookup.h"

namespace Vorlin::Services::Shop {

namespace {

using DevTools::DataLoader;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

// Passed together with TIME_UNIT::Hours to the loads of the catalogue, the category list, a single
// category and a level.
constexpr int kCacheHours = 3;

std::string AdminPrefix(bool isAdmin) {
    return isAdmin ? "/admin" : "";
}

JSONObjectRef CategoryParameters(const std::string& categoryId) {
    auto parameters = JSONObject::Create();
    parameters->Add("category_id", JSONNodeRef(categoryId));
    return parameters;
}

ShopCategoryPtr LocalCategory(const ShopCataloguePtr& catalogue, const std::string& categoryId) {
    return catalogue->Catalogue.Get(categoryId);
}

// A fetched category merged into the catalogue, and the catalogue's own object under the id.
ShopCategoryPtr MergeFetched(const ShopCataloguePtr& catalogue, const std::string& categoryId,
                             const ShopCategoryPtr& fetched, bool isAdmin) {
    // The merge may go into a category already held, so the fetched object is not necessarily the
    // one to hand out. Looking it up again lets callers set their completeness marks on the object
    // that the catalogue keeps. The lookup uses the requested id, so an answer under another id
    // does not count as a find.
    catalogue->AddCategory(fetched, isAdmin);
    ShopCategoryPtr local = LocalCategory(catalogue, categoryId);
    if (!local) {
        throw std::runtime_error("The shop category " + categoryId + " was not found");
    }
    return local;
}

}  // namespace

std::string ShopSDK::ProductRoute(bool isAdmin) {
    return AdminPrefix(isAdmin) + "/shop/product/get/one";
}

JSONObjectRef ShopSDK::ProductParameters(const std::string& categoryId,
                                         const std::string& productId) {
    auto parameters = CategoryParameters(categoryId);
    parameters->Add("product_id", JSONNodeRef(productId));
    return parameters;
}

Platform::Promise<ShopCataloguePtr> ShopSDK::LoadCatalogue(bool isAdmin, bool forceReset) {
    // Admin and player catalogues come from different routes and are cached under different keys,
    // since the two views must not replace each other.
    return DataLoader::GetOne<ShopCatalogue>(
               isAdmin ? "/admin/shop/product/get/all" : "/shop/product/get/all/ownership",
               "products", nullptr, isAdmin ? ADMIN_CATALOGUE_KEY : CATALOGUE_KEY, true,
               CATALOGUE_FILE, isAdmin, false, forceReset, true, nullptr, kCacheHours,
               TIME_UNIT::Hours)
        .Then([](const ShopCataloguePtr& catalogue) {
            // Turning null into a rejection here lets the later steps use the catalogue without
            // testing it.
            if (!catalogue) {
                throw std::runtime_error(NO_CATALOGUE);
            }
            return catalogue;
        });
}

Platform::Promise<ShopCataloguePtr> ShopSDK::GetCatalogue(bool isAdmin, bool forceReset,
                                                          bool allowIncomplete) {
    using Result = Platform::Promise<ShopCataloguePtr>;
    // Installed before loading, because the catalogue's records look up categories and products
    // through it.
    EnsureLookup();
    return LoadCatalogue(isAdmin, forceReset)
        .Then([isAdmin, allowIncomplete](const ShopCataloguePtr& catalogue) -> Result {
            if (!catalogue->IsComplete && !allowIncomplete) {
                // The retry forces a fresh load and accepts whatever arrives. Passing true for
                // allowIncomplete ends the recursion after one retry, so the result may still be
                // incomplete.
                return GetCatalogue(isAdmin, true, true);
            }
            return Result::Resolved(catalogue);
        })
        .Then([isAdmin, allowIncomplete](const ShopCataloguePtr& catalogue) -> Result {
            // This step also runs after a retry, with the outer call's allowIncomplete. A
            // catalogue that left out empty categories gets them from the category list.
            if (!catalogue->SkippedEmptyCategories || allowIncomplete) {
                return Result::Resolved(catalogue);
            }
            // The list itself is not needed: GetCategories has already added the loaded categories
            // to the catalogue it works on.
            return GetCategories(isAdmin).Then([catalogue](const Categories&) {
                catalogue->SetToComplete(true, false);
                return catalogue;
            });
        });
}

Platform::Promise<ShopCataloguePtr> ShopSDK::SyncCatalogue(bool isAdmin) {
    return GetCatalogue(isAdmin, true, false);
}

Platform::Promise<ShopCataloguePtr> ShopSDK::Init(bool isAdmin) {
    return GetCatalogue(isAdmin, false, false).Then([isAdmin](const ShopCataloguePtr& catalogue) {
        return Tools::Runtime::StreamingAssets::GetArray(CATALOGUE_FILE)
            .Then([catalogue, isAdmin](const Libs::JSON::JSONArrayRef& file) {
                JSONObjectRef shippedJSON;
                // A missing file, an empty array and a first element that is not an object all
                // leave shippedJSON null and end in the same error.
                if (file && file->Count() > 0) {
                    shippedJSON = file->Get(0).As<JSONObject>();
                }
                if (!shippedJSON) {
                    throw std::runtime_error(NO_SHIPPED_CATALOGUE);
                }
                const ShopCataloguePtr shipped = ShopCatalogue::Create(shippedJSON);
                catalogue->Update(shipped, true);
                // Saved after the merge, so the stored catalogue includes what the shipped file
                // contributed.
                catalogue->Save(isAdmin);
                return catalogue;
            });
    });
}

Platform::Promise<ShopSDK::Categories> ShopSDK::GetCategories(bool isAdmin) {
    using Result = Platform::Promise<Categories>;
    // allowIncomplete must be true here. With false, a catalogue that skipped empty categories
    // would make GetCatalogue call GetCategories again, and the two would call each other without
    // end.
    return GetCatalogue(isAdmin, false, true).Then([isAdmin](const ShopCataloguePtr& catalogue) {
        // Both conditions are needed: a complete catalogue may still have skipped its empty
        // categories, and the local list would then lack them.
        if (catalogue->IsComplete && !catalogue->SkippedEmptyCategories) {
            Categories categories;
            for (const auto& [id, category] : catalogue->Catalogue) {
                categories.push_back(category);
            }
            return Result::Resolved(std::move(categories));
        }
        return DataLoader::GetList<ShopCategory>(AdminPrefix(isAdmin) + "/shop/category/get/all",
                                                 "categories", nullptr, std::nullopt, true,
                                                 std::nullopt, isAdmin, false, false, true, nullptr,
                                                 kCacheHours, TIME_UNIT::Hours)
            .Then([catalogue, isAdmin](const DataLoader::RecordList<ShopCategory>& loaded) {
                // The caller gets the catalogue's own objects, into which the fresh ones merged.
                Categories categories;
                for (const auto& category : loaded) {
                    // A record without an id cannot be looked up in the catalogue afterwards, so
                    // it is passed over instead of failing the whole list.
                    if (!category || !category->CategoryId) {
                        continue;
                    }
                    catalogue->AddCategory(category, isAdmin);
                    if (auto local = LocalCategory(catalogue, *category->CategoryId)) {
                        categories.push_back(local);
                    }
                }
                return categories;
            });
    });
}

Platform::Promise<ShopCategoryPtr> ShopSDK::GetLocalCategory(
    const std::string& categoryId, bool isAdmin, const JSONObjectRef& fallbackJSON,
    const ShopProductPtr& requestingProduct) {
    // This may load the catalogue but never requests the single category; GetCategory and
    // GetCategoryLevel do that when the local one is not enough.
    return GetCatalogue(isAdmin, false, false)
        .Then([=](const ShopCataloguePtr& catalogue) -> ShopCategoryPtr {
            bool changed = false;
            ShopCategoryPtr category = LocalCategory(catalogue, categoryId);
            if (!category) {
                // Without a fallback an unknown category gives null, and the requesting product is
                // not added anywhere.
                if (!fallbackJSON) {
                    return nullptr;
                }
                category = ShopCategory::Create(fallbackJSON);
                // Stored under the requested id, whatever id the fallback JSON carries, so that
                // the next lookup with this id finds it.
                catalogue->Catalogue.Set(categoryId, category);
                changed = true;
            }
            if (requestingProduct) {
                const std::string productId = requestingProduct->ProductId.value_or("");
                // TryAdd stands on the left of the || on purpose. With changed first, a category
                // just created from the fallback would short-circuit the expression and the
                // product would not be added.
                changed = category->Products.TryAdd(productId, requestingProduct) || changed;
            }
            // Saving only after a change keeps plain lookups from writing the catalogue each time.
            if (changed) {
                catalogue->Save(isAdmin);
            }
            return category;
        });
}

Platform::Promise<ShopCategoryPtr> ShopSDK::GetCategory(const std::string& categoryId, bool isAdmin,
                                                        const JSONObjectRef& fallbackJSON,
                                                        const ShopProductPtr& requestingProduct) {
    using Result = Platform::Promise<ShopCategoryPtr>;
    return GetLocalCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([categoryId, isAdmin](const ShopCategoryPtr& local) -> Result {
            // A category built from fallback JSON or filled by single products may hold only part
            // of its products, so being present is not enough.
            if (local && local->IsComplete) {
                return Result::Resolved(local);
            }
            return DataLoader::GetOne<ShopCategory>(
                       isAdmin ? "/admin/shop/category/get/one" : "/shop/product/get/category",
                       isAdmin ? DataLoader::OptionalText("category") : std::nullopt,
                       CategoryParameters(categoryId), std::nullopt, true, std::nullopt, isAdmin,
                       false, false, true, nullptr, kCacheHours, TIME_UNIT::Hours)
                .Then([categoryId, isAdmin](const ShopCategoryPtr& fetched) {
                    if (!fetched || !fetched->CategoryId) {
                        throw std::runtime_error("The shop category " + categoryId +
                                                 " was not found");
                    }
                    // The earlier step passed on only the category, so the catalogue is obtained
                    // again for the merge.
                    return GetCatalogue(isAdmin, false, false)
                        .Then([=](const ShopCataloguePtr& catalogue) {
                            ShopCategoryPtr merged =
                                MergeFetched(catalogue, categoryId, fetched, isAdmin);
                            // The whole category arrived: the local one is complete now.
                            merged->IsComplete = true;
                            return merged;
                        });
                });
        });
}

Platform::Promise<ShopSDK::Products> ShopSDK::GetCategoryLevel(
    const std::string& categoryId, ShopProduct::LEVELS level, bool isAdmin,
    const JSONObjectRef& fallbackJSON, const ShopProductPtr& requestingProduct) {
    using Result = Platform::Promise<Products>;
    return GetLocalCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([=](const ShopCategoryPtr& local) -> Result {
            // A level has its own completeness mark, so it can be answered locally while other
            // levels of the category are still to be loaded.
            if (local && local->IsLevelComplete(level)) {
                return Result::Resolved(local->ExtractLevel(level));
            }
            auto parameters = CategoryParameters(categoryId);
            // The level travels as the number of its enumeration value, so renumbering LEVELS
            // would change what is requested.
            parameters->Add("level", JSONNodeRef(static_cast<int>(level)));
            return DataLoader::GetOne<ShopCategory>(
                       AdminPrefix(isAdmin) + "/shop/product/get/category/level", std::nullopt,
                       parameters, std::nullopt, true, std::nullopt, isAdmin, false, false, true,
                       nullptr, kCacheHours, TIME_UNIT::Hours)
                .Then([=](const ShopCategoryPtr& fetched) {
                    if (!fetched || !fetched->CategoryId) {
                        throw std::runtime_error("The shop category " + categoryId +
                                                 " was not found");
                    }
                    return GetCatalogue(isAdmin, false, false)
                        .Then([=](const ShopCataloguePtr& catalogue) {
                            ShopCategoryPtr merged =
                                MergeFetched(catalogue, categoryId, fetched, isAdmin);
                            // Only the requested level is recorded, after the merge; IsComplete is
                            // not set here as it is in GetCategory, because the other levels were
                            // not fetched.
                            merged->AddCompletedLevel(level);
                            // Extracted from the merged category, not the fetched one, so callers
                            // get products from the same place as on the local path.
                            return merged->ExtractLevel(level);
                        });
                });
        });
}

Platform::Promise<ShopSDK::Products> ShopSDK::GetCategoryTag(
    const std::string& categoryId, const std::string& tag, bool isAdmin,
    const JSONObjectRef& fallbackJSON, const ShopProductPtr& requestingProduct) {
    // Tags have no completeness mark of their own here, so even one tag needs the whole category.
    // GetCategory rejects instead of giving null, which is why the callback uses the category
    // without a test.
    return GetCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([tag](const ShopCategoryPtr& category) { return category->ExtractTag(tag); });
}

Platform::Promise<ShopSDK::ProductsByTag> ShopSDK::GetCategoryByTag(
    const std::string& categoryId, bool isAdmin, const JSONObjectRef& fallbackJSON,
    const ShopProductPtr& requestingProduct) {
    return GetCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([](const ShopCategoryPtr& category) { return category->GroupByTag(); });
}

void ShopSDK::Reset() {
    // Both views are dropped along with the starting inventory, whichever view was in use. The
    // installed lookup stays in place.
    DataCache::RemoveOne(CATALOGUE_KEY);
    DataCache::RemoveOne(ADMIN_CATALOGUE_KEY);
    DataCache::RemoveOne(STARTING_INVENTORY_KEY);
    // The shipped "shop_catalogue.json" belongs to the installation and is never removed: the
    // next load starts again from the backend or from it.
}

void ShopSDK::EnsureLookup() {
    // Makes repeated calls harmless and keeps a lookup that other code installed earlier.
    if (ShopLookup::IsInstalled()) {
        return;
    }
    // The records' seam to this front: a product asks for its category, a reference for its
    // product, a merged product for the category it goes into.
    ShopLookup::Install(
        {.GetCategory =
             [](const std::string& categoryId, bool isAdmin, const JSONObjectRef& fallbackJSON,
                const ShopProductPtr& requestingProduct) {
                 return GetCategory(categoryId, isAdmin, fallbackJSON, requestingProduct);
             },
         .GetProduct = [](const std::string& categoryId, const std::string& productId,
                          bool isAdmin) { return GetProduct(categoryId, productId, isAdmin); }});
}

void ShopSDK::Register() {
    GamingCloud::ApplicationController::SetDeselectHook(&ShopSDK::Reset);
    // The reset must come before EnsureLookup, which returns early while a lookup is installed and
    // would leave the earlier one in place.
    ShopLookup::Reset();
    EnsureLookup();
}

}  // namespace Vorlin::Services::Shop
