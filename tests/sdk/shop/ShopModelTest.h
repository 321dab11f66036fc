#pragma once
// Fixture for the shop's records: the environment fixture's fresh runtime and process state, JSON
// from text, and a stand-in shop front that answers category and product lookups from one
// catalogue, as the shop front does once the catalogue is loaded.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "../environment/EnvironmentTest.h"
#include "sdk/shop/ShopCatalogue.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopLookup.h"
#include "sdk/shop/ShopProduct.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace ShopTests {

class ShopModelTest : public EnvironmentTests::EnvironmentTest {
  protected:
    using ShopCatalogue = Vorlin::Services::Shop::ShopCatalogue;
    using ShopCataloguePtr = Vorlin::Services::Shop::ShopCataloguePtr;
    using ShopCategory = Vorlin::Services::Shop::ShopCategory;
    using ShopCategoryPtr = Vorlin::Services::Shop::ShopCategoryPtr;
    using ShopProductPtr = Vorlin::Services::Shop::ShopProductPtr;

    static Vorlin::Libs::JSON::JSONObjectRef Json(std::string_view text) {
        auto object =
            Vorlin::Libs::JSON::JSONNode::Parse(text).As<Vorlin::Libs::JSON::JSONObject>();
        if (!object) {
            throw std::invalid_argument("not a JSON object: " + std::string(text));
        }
        return object;
    }

    // Installs a front answering from the catalogue: a category it lacks is made from the
    // fallback JSON (and kept), else the lookup rejects; a product it lacks rejects.
    void UseCatalogue(const ShopCataloguePtr& catalogue) {
        using Platform::Promise;
        using Vorlin::Services::Shop::ShopLookup;
        ShopLookup::Install(
            {.GetCategory =
                 [this, catalogue](const std::string& id, bool,
                                   const Vorlin::Libs::JSON::JSONObjectRef& fallback,
                                   const ShopProductPtr& requesting) {
                     ++categoryLookups_;
                     ShopCategoryPtr category = catalogue->GetCategory(id);
                     if (!category && fallback) {
                         category = ShopCategory::Create(fallback);
                         catalogue->Catalogue.Set(id, category);
                     }
                     if (!category) {
                         return Promise<ShopCategoryPtr>::Rejected(
                             std::runtime_error("no category " + id));
                     }
                     if (requesting && requesting->ProductId &&
                         !category->Products.Contains(*requesting->ProductId)) {
                         category->Products.Set(*requesting->ProductId, requesting);
                     }
                     return Promise<ShopCategoryPtr>::Resolved(category);
                 },
             .GetProduct =
                 [catalogue](const std::string& categoryId, const std::string& productId, bool) {
                     ShopCategoryPtr category = catalogue->GetCategory(categoryId);
                     ShopProductPtr product =
                         category ? category->Products.Get(productId) : ShopProductPtr();
                     if (!product) {
                         return Promise<ShopProductPtr>::Rejected(
                             std::runtime_error("no product " + categoryId + "/" + productId));
                     }
                     return Promise<ShopProductPtr>::Resolved(product);
                 }});
    }

    // The value of a settled promise; fails the test when it is pending or rejected.
    template <class T>
    static T Value(const Platform::Promise<T>& promise) {
        T value{};
        bool resolved = false;
        promise.Done(
            [&](const T& v) {
                value = v;
                resolved = true;
            },
            [](const std::exception_ptr&) {});
        EXPECT_TRUE(resolved) << "the promise did not resolve";
        return value;
    }

    // The message of a rejected promise ("" when it resolved or is pending).
    template <class T>
    static std::string Error(const Platform::Promise<T>& promise) {
        std::string message;
        promise.Done([](const auto&...) {},
                     [&](const std::exception_ptr& error) {
                         try {
                             std::rethrow_exception(error);
                         } catch (const std::exception& e) {
                             message = e.what();
                         } catch (...) {
                             message = "(not a std::exception)";
                         }
                     });
        return message;
    }

    // Lookups of a category through the stand-in front.
    int categoryLookups_ = 0;
};

}  // namespace ShopTests
