#include "sdk/shop/ShopSDK.h"

#include <utility>

#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/StreamingAssets/StreamingAssets.h"

namespace Vorlin::Services::Shop {

namespace {

using DevTools::DataLoader;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;

constexpr int kCacheHours = 3;

std::string AdminPrefix(bool isAdmin) {
    return isAdmin ? "/admin" : "";
}

JSONObjectRef CategoryParameters(const std::string& categoryId) {
    auto parameters = JSONObject::Create();
    parameters->Add("category_id", JSONNodeRef(categoryId));
    return parameters;
}

ShopCategoryRef LocalCategory(const ShopCatalogueRef& catalogue, const std::string& categoryId) {
    const auto found = catalogue->Catalogue.find(categoryId);
    return found == catalogue->Catalogue.end() ? nullptr : found->second;
}

// A fetched category merged into the catalogue, and the catalogue's own object under the id.
ShopCategoryRef MergeFetched(const ShopCatalogueRef& catalogue, const std::string& categoryId,
                             const ShopCategoryRef& fetched, bool isAdmin) {
    catalogue->AddCategory(fetched, isAdmin);
    ShopCategoryRef local = LocalCategory(catalogue, categoryId);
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

Platform::Promise<ShopCatalogueRef> ShopSDK::LoadCatalogue(bool isAdmin, bool forceReset) {
    return DataLoader::GetOne<ShopCatalogue>(
               isAdmin ? "/admin/shop/product/get/all" : "/shop/product/get/all/ownership",
               "products", nullptr, isAdmin ? ADMIN_CATALOGUE_KEY : CATALOGUE_KEY, true,
               CATALOGUE_FILE, isAdmin, false, forceReset, true, nullptr, kCacheHours,
               TIME_UNIT::Hours)
        .Then([](const ShopCatalogueRef& catalogue) {
            if (!catalogue) {
                throw std::runtime_error(NO_CATALOGUE);
            }
            return catalogue;
        });
}

Platform::Promise<ShopCatalogueRef> ShopSDK::GetCatalogue(bool isAdmin, bool forceReset,
                                                          bool allowIncomplete) {
    using Result = Platform::Promise<ShopCatalogueRef>;
    return LoadCatalogue(isAdmin, forceReset)
        .Then([isAdmin, allowIncomplete](const ShopCatalogueRef& catalogue) -> Result {
            if (!catalogue->IsComplete && !allowIncomplete) {
                return GetCatalogue(isAdmin, true, true);
            }
            return Result::Resolved(catalogue);
        })
        .Then([isAdmin, allowIncomplete](const ShopCatalogueRef& catalogue) -> Result {
            if (!catalogue->SkippedEmptyCategories || allowIncomplete) {
                return Result::Resolved(catalogue);
            }
            return GetCategories(isAdmin).Then([catalogue](const Categories&) {
                catalogue->SetToComplete(true, false);
                return catalogue;
            });
        });
}

Platform::Promise<ShopCatalogueRef> ShopSDK::SyncCatalogue(bool isAdmin) {
    return GetCatalogue(isAdmin, true, false);
}

Platform::Promise<ShopCatalogueRef> ShopSDK::Init(bool isAdmin) {
    return GetCatalogue(isAdmin, false, false).Then([isAdmin](const ShopCatalogueRef& catalogue) {
        return Tools::Runtime::StreamingAssets::GetArray(CATALOGUE_FILE)
            .Then([catalogue, isAdmin](const Libs::JSON::JSONArrayRef& file) {
                JSONObjectRef shippedJSON;
                if (file && file->Count() > 0) {
                    shippedJSON = file->Get(0).As<JSONObject>();
                }
                if (!shippedJSON) {
                    throw std::runtime_error(NO_SHIPPED_CATALOGUE);
                }
                auto shipped = std::make_shared<ShopCatalogue>(shippedJSON);
                catalogue->Update(shipped, true);
                catalogue->Save(isAdmin);
                return catalogue;
            });
    });
}

Platform::Promise<ShopSDK::Categories> ShopSDK::GetCategories(bool isAdmin) {
    using Result = Platform::Promise<Categories>;
    return GetCatalogue(isAdmin, false, true).Then([isAdmin](const ShopCatalogueRef& catalogue) {
        if (catalogue->IsComplete && !catalogue->SkippedEmptyCategories) {
            Categories categories;
            for (const auto& [id, category] : catalogue->Catalogue) {
                categories.push_back(category);
            }
            return Result::Resolved(std::move(categories));
        }
        return DataLoader::GetList<ShopCategory>(AdminPrefix(isAdmin) + "/shop/category/get/all",
                                                 "categories", nullptr, std::nullopt, true,
                                                 std::nullopt, isAdmin, false, false, true,
                                                 nullptr, kCacheHours, TIME_UNIT::Hours)
            .Then([catalogue, isAdmin](const DataLoader::RecordList<ShopCategory>& loaded) {
                // The caller gets the catalogue's own objects, into which the fresh ones merged.
                Categories categories;
                for (const auto& category : loaded) {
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

Platform::Promise<ShopCategoryRef> ShopSDK::GetLocalCategory(const std::string& categoryId,
                                                             bool isAdmin,
                                                             const JSONObjectRef& fallbackJSON,
                                                             const ShopProductPtr& requestingProduct) {
    return GetCatalogue(isAdmin, false, false)
        .Then([=](const ShopCatalogueRef& catalogue) -> ShopCategoryRef {
            bool changed = false;
            ShopCategoryRef category = LocalCategory(catalogue, categoryId);
            if (!category) {
                if (!fallbackJSON) {
                    return nullptr;
                }
                category = std::make_shared<ShopCategory>(fallbackJSON);
                catalogue->Catalogue[categoryId] = category;
                changed = true;
            }
            if (requestingProduct && !category->Products.contains(requestingProduct->ProductId)) {
                category->Products[requestingProduct->ProductId] = requestingProduct;
                changed = true;
            }
            if (changed) {
                catalogue->Save(isAdmin);
            }
            return category;
        });
}

Platform::Promise<ShopCategoryRef> ShopSDK::GetCategory(const std::string& categoryId,
                                                        bool isAdmin,
                                                        const JSONObjectRef& fallbackJSON,
                                                        const ShopProductPtr& requestingProduct) {
    using Result = Platform::Promise<ShopCategoryRef>;
    return GetLocalCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([categoryId, isAdmin](const ShopCategoryRef& local) -> Result {
            if (local && local->IsComplete) {
                return Result::Resolved(local);
            }
            return DataLoader::GetOne<ShopCategory>(
                       isAdmin ? "/admin/shop/category/get/one" : "/shop/product/get/category",
                       isAdmin ? DataLoader::OptionalText("category") : std::nullopt,
                       CategoryParameters(categoryId), std::nullopt, true, std::nullopt, isAdmin,
                       false, false, true, nullptr, kCacheHours, TIME_UNIT::Hours)
                .Then([categoryId, isAdmin](const ShopCategoryRef& fetched) {
                    if (!fetched || !fetched->CategoryId) {
                        throw std::runtime_error("The shop category " + categoryId +
                                                 " was not found");
                    }
                    return GetCatalogue(isAdmin, false, false)
                        .Then([=](const ShopCatalogueRef& catalogue) {
                            ShopCategoryRef merged =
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
        .Then([=](const ShopCategoryRef& local) -> Result {
            if (local && local->IsLevelComplete(level)) {
                return Result::Resolved(local->ExtractLevel(level));
            }
            auto parameters = CategoryParameters(categoryId);
            parameters->Add("level", JSONNodeRef(static_cast<int>(level)));
            return DataLoader::GetOne<ShopCategory>(
                       AdminPrefix(isAdmin) + "/shop/product/get/category/level", std::nullopt,
                       parameters, std::nullopt, true, std::nullopt, isAdmin, false, false, true,
                       nullptr, kCacheHours, TIME_UNIT::Hours)
                .Then([=](const ShopCategoryRef& fetched) {
                    if (!fetched || !fetched->CategoryId) {
                        throw std::runtime_error("The shop category " + categoryId +
                                                 " was not found");
                    }
                    return GetCatalogue(isAdmin, false, false)
                        .Then([=](const ShopCatalogueRef& catalogue) {
                            ShopCategoryRef merged =
                                MergeFetched(catalogue, categoryId, fetched, isAdmin);
                            merged->AddCompletedLevel(level);
                            return merged->ExtractLevel(level);
                        });
                });
        });
}

Platform::Promise<ShopSDK::Products> ShopSDK::GetCategoryTag(const std::string& categoryId,
                                                             const std::string& tag, bool isAdmin,
                                                             const JSONObjectRef& fallbackJSON,
                                                             const ShopProductPtr& requestingProduct) {
    return GetCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([tag](const ShopCategoryRef& category) { return category->ExtractTag(tag); });
}

Platform::Promise<ShopSDK::ProductsByTag> ShopSDK::GetCategoryByTag(
    const std::string& categoryId, bool isAdmin, const JSONObjectRef& fallbackJSON,
    const ShopProductPtr& requestingProduct) {
    return GetCategory(categoryId, isAdmin, fallbackJSON, requestingProduct)
        .Then([](const ShopCategoryRef& category) { return category->GroupByTag(); });
}

void ShopSDK::Reset() {
    DataCache::RemoveOne(CATALOGUE_KEY);
    DataCache::RemoveOne(ADMIN_CATALOGUE_KEY);
    DataCache::RemoveOne(STARTING_INVENTORY_KEY);
    // The shipped "shop_catalogue.json" belongs to the installation and is never removed: the
    // next load starts again from the backend or from it.
}

void ShopSDK::Register() {
    GamingCloud::ApplicationController::SetDeselectHook(&ShopSDK::Reset);
}

}  // namespace Vorlin::Services::Shop
