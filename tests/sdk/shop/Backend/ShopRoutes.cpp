/*
 * Acts as a small shop backend for tests: a JSON catalogue plus a map of holdings keyed by
 * category and product. Install registers handlers that lock the mutex, look the product or
 * category up, change a holding where the route calls for it, and answer with JSON built afresh
 * from both. The JSON helpers and Add do not lock, because their callers already hold the mutex,
 * which is not recursive. Signed routes check the signature before they lock or change anything.
 */
#include "ShopRoutes.h"

#include <stdexcept>
#include <string_view>

#include "sdk/environment/Signature/Encryption.h"

namespace BackendTests {

namespace {

constexpr int kNotFound = 300;
constexpr int kForbidden = 700;
constexpr int kCryptoFailed = 713;

// Success and refusal both travel with HTTP status 200; the difference lies in the envelope, so a
// client has to read the body to notice a refusal.
TestBackend::Reply Ok(const nlohmann::ordered_json& data) {
    return {200, TestBackend::Envelope(1, data.dump())};
}

TestBackend::Reply Refused(int code, const std::string& message) {
    return {200, TestBackend::Refusal(code, message)};
}

// Reads the number through a double, so "2.0" gives 2 and "3.7" gives 3. An absent, empty or
// non-numeric field counts as 0, which makes a purchase without a quantity add nothing.
int IntField(const TestBackend::Received& received, const std::string& key) {
    const std::string text = TestBackend::Field(received, key);
    try {
        return text.empty() ? 0 : static_cast<int>(std::stod(text));
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

ShopRoutes::ShopRoutes(const std::string& catalogueJson) : catalogue_(Json::parse(catalogueJson)) {
    if (!catalogue_.is_object()) {
        throw std::invalid_argument("The test catalogue is not an object");
    }
    // Each category is checked for a product array once, here, so the later at("products") calls
    // can rely on it. A text that is not JSON at all already throws in the parse above.
    for (auto& [categoryId, category] : catalogue_.items()) {
        if (!category.is_object() || !category.contains("products") ||
            !category["products"].is_array()) {
            throw std::invalid_argument("The test category " + categoryId + " has no product list");
        }
    }
}

void ShopRoutes::SkipInCatalogue(const std::string& categoryId) {
    const std::lock_guard lock(mutex_);
    skipped_.insert(categoryId);
}

void ShopRoutes::PartialInCatalogue(const std::string& categoryId) {
    const std::lock_guard lock(mutex_);
    partial_.insert(categoryId);
}

void ShopRoutes::Rename(const std::string& categoryId, const std::string& productId,
                        const std::string& name) {
    const std::lock_guard lock(mutex_);
    // An unknown category throws from at, while an unknown product changes nothing. Holdings are
    // keyed by the ids, so a new name does not disturb them.
    for (auto& product : catalogue_.at(categoryId).at("products")) {
        if (product.value("product_id", "") == productId) {
            product["name"] = name;
        }
    }
}

int ShopRoutes::Quantity(const std::string& categoryId, const std::string& productId) const {
    const std::lock_guard lock(mutex_);
    // A product that was never held has no entry and counts as 0; the lookup does not create one.
    const auto found = holdings_.find({categoryId, productId});
    return found == holdings_.end() ? 0 : found->second.quantity;
}

bool ShopRoutes::Activated(const std::string& categoryId, const std::string& productId) const {
    const std::lock_guard lock(mutex_);
    const auto found = holdings_.find({categoryId, productId});
    return found != holdings_.end() && found->second.activated;
}

void ShopRoutes::SetQuantity(const std::string& categoryId, const std::string& productId,
                             int quantity) {
    const std::lock_guard lock(mutex_);
    // Writes the quantity directly, past the catalogue check and the ownership rule in Add, and
    // leaves the active flag as it was. A test can thus set up a state that buying would not
    // reach.
    holdings_[{categoryId, productId}].quantity = quantity;
}

ShopRoutes::Json ShopRoutes::ProductJson(const std::string& categoryId,
                                         const std::string& productId, bool withHoldings) const {
    if (!catalogue_.contains(categoryId)) {
        return nullptr;
    }
    for (const auto& product : catalogue_.at(categoryId).at("products")) {
        if (product.value("product_id", "") != productId) {
            continue;
        }
        // The answer is a copy, so adding the holding fields does not write them into the
        // catalogue.
        Json answer = product;
        if (withHoldings) {
            const auto found = holdings_.find({categoryId, productId});
            // A product without an entry is reported as quantity 0 and not activated. This method
            // is const, so it cannot insert the missing holding.
            const Holding holding = found == holdings_.end() ? Holding{} : found->second;
            answer["quantity"] = holding.quantity;
            answer["activated"] = holding.activated;
        }
        return answer;
    }
    return nullptr;
}

// The category must exist, since at throws otherwise; the routes check that first. The default
// level of -1 switches the filter off, and a product without a "level" counts as level 0.
ShopRoutes::Json ShopRoutes::CategoryJson(const std::string& categoryId, bool withHoldings,
                                          int level) const {
    Json category = catalogue_.at(categoryId);
    Json products = Json::array();
    for (const auto& product : catalogue_.at(categoryId).at("products")) {
        if (level >= 0 && product.value("level", 0) != level) {
            continue;
        }
        // The product is looked up again by its id to merge in its holding. Ids therefore have to
        // be unique within a category: of two equal ones, the first would appear twice.
        products.push_back(ProductJson(categoryId, product.value("product_id", ""), withHoldings));
    }
    category["products"] = products;
    return category;
}

ShopRoutes::Json ShopRoutes::CatalogueJson(bool withHoldings) const {
    Json catalogue = Json::object();
    for (const auto& [categoryId, category] : catalogue_.items()) {
        // Skipping is tested before partial, so a category marked both ways is sent as an empty
        // array.
        if (skipped_.contains(categoryId)) {
            catalogue[categoryId] = Json::array();
        } else if (partial_.contains(categoryId)) {
            // A partial category keeps its other fields, but its products become an empty object
            // and "is_complete" is false. The change is made on a copy, so the other routes still
            // answer with the full category.
            Json partial = category;
            partial["products"] = Json::object();
            partial["is_complete"] = false;
            catalogue[categoryId] = partial;
        } else {
            catalogue[categoryId] = CategoryJson(categoryId, withHoldings);
        }
    }
    return catalogue;
}

bool ShopRoutes::Add(const std::string& categoryId, const std::string& productId, int quantity) {
    // This check comes before the holding is touched: an unknown product gets no entry, and the at
    // call below cannot miss the category.
    if (ProductJson(categoryId, productId, false).is_null()) {
        return false;
    }
    Holding& holding = holdings_[{categoryId, productId}];
    const int total = holding.quantity + quantity;
    const bool multiple = catalogue_.at(categoryId).value("multiOwnership", false);
    // A total that breaks the rule is dropped without a refusal. Holding 1 and buying 1 more makes
    // 2: with multiOwnership the quantity becomes 2, without it the quantity stays 1, and the
    // method returns true in both cases. A total below 0 is dropped in the same way.
    if (total >= 0 && (total < 2 || multiple)) {
        holding.quantity = total;
    }
    return true;
}

bool ShopRoutes::SignatureHolds(const TestBackend::Received& received) {
    const std::string timestampText = TestBackend::Field(received, "timestamp");
    // An empty text is turned away here because stod would throw on it.
    if (timestampText.empty()) {
        return false;
    }
    const double timestamp = std::stod(timestampText);
    // The signed text is the timestamp without its fraction, followed directly by the id:
    // timestamp "1700" and id "player-1" give "1700player-1". The client has to join them in the
    // same order.
    const std::string text =
        std::to_string(static_cast<long long>(timestamp)) + TestBackend::Field(received, "id");
    return Vorlin::Services::DevTools::Encryption::CheckEncryption(
        text, TestBackend::Field(received, "signature"), timestamp);
}

void ShopRoutes::Install(TestBackend& backend) {
    using Received = TestBackend::Received;
    // This helper captures nothing, so the handlers can keep their own copies after Install has
    // returned.
    const auto field = [](const Received& received, const char* key) {
        return TestBackend::Field(received, key);
    };

    // Registers the read routes twice, first for the player with holdings and then for
    // administration without them. The handlers capture the flags by value, because the loop
    // variables are gone by the time a request arrives.
    for (const bool admin : {false, true}) {
        const std::string prefix = admin ? "/admin" : "";
        const bool holdings = !admin;
        // These two paths differ by more than the prefix, so they are spelled out in full.
        backend.Route(admin ? "/admin/shop/product/get/all" : "/shop/product/get/all/ownership",
                      [this, holdings](const Received&) {
                          const std::lock_guard lock(mutex_);
                          return Ok({{"products", CatalogueJson(holdings)}});
                      });
        backend.Route(prefix + "/shop/category/get/all", [this, holdings](const Received&) {
            const std::lock_guard lock(mutex_);
            Json categories = Json::array();
            for (const auto& [categoryId, category] : catalogue_.items()) {
                categories.push_back(CategoryJson(categoryId, holdings));
            }
            return Ok({{"categories", categories}});
        });
        backend.Route(admin ? "/admin/shop/category/get/one" : "/shop/product/get/category",
                      [this, holdings, admin, field](const Received& received) {
                          const std::lock_guard lock(mutex_);
                          const std::string categoryId = field(received, "category_id");
                          if (!catalogue_.contains(categoryId)) {
                              return Refused(kNotFound, "Category not found");
                          }
                          Json category = CategoryJson(categoryId, holdings);
                          // The administrative answer wraps the category under a key, while the
                          // player's answer is the bare category object.
                          return admin ? Ok({{"category", category}}) : Ok(category);
                      });
        backend.Route(prefix + "/shop/product/get/category/level", [this, holdings, field](
                                                                       const Received& received) {
            const std::lock_guard lock(mutex_);
            const std::string categoryId = field(received, "category_id");
            if (!catalogue_.contains(categoryId)) {
                return Refused(kNotFound, "Category not found");
            }
            // A request without "level" reads as 0 and gets the level 0 products, not the whole
            // category. A negative level switches the filter off.
            return Ok(CategoryJson(categoryId, holdings, IntField(received, "level")));
        });
        backend.Route(prefix + "/shop/product/get/one",
                      [this, holdings, field](const Received& received) {
                          const std::lock_guard lock(mutex_);
                          Json product = ProductJson(field(received, "category_id"),
                                                     field(received, "product_id"), holdings);
                          if (product.is_null()) {
                              return Refused(kNotFound, "Product not found");
                          }
                          return Ok({{"product", product}});
                      });
    }

    backend.Route("/shop/product/buy", [this, field](const Received& received) {
        const std::lock_guard lock(mutex_);
        const std::string categoryId = field(received, "category_id");
        const std::string productId = field(received, "product_id");
        if (!Add(categoryId, productId, IntField(received, "quantity"))) {
            return Refused(kNotFound, "Product not found");
        }
        // The product is read again after Add, so the answer shows the quantity really held, even
        // when the ownership rule kept it unchanged.
        return Ok({{"products", Json::array({ProductJson(categoryId, productId, true)})}});
    });
    backend.Route("/shop/product/use", [this, field](const Received& received) {
        const std::lock_guard lock(mutex_);
        const Key key{field(received, "category_id"), field(received, "product_id")};
        // Checked before the holding is fetched, because the [] access below would create an entry
        // for an unknown product.
        if (ProductJson(key.first, key.second, false).is_null()) {
            return Refused(kNotFound, "Product not found");
        }
        Holding& holding = holdings_[key];
        if (holding.quantity < 1) {
            return Refused(kForbidden, "Product not owned");
        }
        // Only the quantity goes down; the active flag keeps its value.
        --holding.quantity;
        return Ok({{"product", ProductJson(key.first, key.second, true)}});
    });
    backend.Route("/shop/product/activate", [this, field](const Received& received) {
        const std::lock_guard lock(mutex_);
        const Key key{field(received, "category_id"), field(received, "product_id")};
        if (ProductJson(key.first, key.second, false).is_null()) {
            return Refused(kNotFound, "Product not found");
        }
        Holding& holding = holdings_[key];
        if (holding.quantity < 1) {
            return Refused(kForbidden, "Product not owned");
        }
        holding.activated = true;
        return Ok({{"product", ProductJson(key.first, key.second, true)}});
    });
    backend.Route("/signed/shop/product/unlock", [this, field](const Received& received) {
        // The check reads nothing but the request, so it can run before the lock is taken.
        if (!SignatureHolds(received)) {
            return Refused(kCryptoFailed, "Bad signature");
        }
        const std::lock_guard lock(mutex_);
        const std::string categoryId = field(received, "category_id");
        const std::string productId = field(received, "product_id");
        if (!Add(categoryId, productId, IntField(received, "quantity"))) {
            return Refused(kNotFound, "Product not found");
        }
        return Ok({{"product", ProductJson(categoryId, productId, true)}});
    });
    backend.Route("/signed/shop/product/unlock/multiple", [this, field](const Received& received) {
        if (!SignatureHolds(received)) {
            return Refused(kCryptoFailed, "Bad signature");
        }
        // With exceptions turned off, broken JSON yields a discarded value. That is not an array
        // either, so the one test below covers both broken text and JSON of another shape.
        const Json refs = Json::parse(field(received, "products"), nullptr, false);
        if (!refs.is_array()) {
            return Refused(kNotFound, "No product list");
        }
        const std::lock_guard lock(mutex_);
        // The references are all checked before the first unit is added, under one lock. With a
        // known and an unknown product in the list, the request is refused and the known one gains
        // nothing.
        for (const auto& ref : refs) {
            if (ProductJson(ref.value("category_id", ""), ref.value("product_id", ""), false)
                    .is_null()) {
                return Refused(kNotFound, "Product not found");
            }
        }
        Json products = Json::array();
        for (const auto& ref : refs) {
            const std::string categoryId = ref.value("category_id", "");
            const std::string productId = ref.value("product_id", "");
            if (!Add(categoryId, productId, ref.value("quantity", 0))) {
                return Refused(kNotFound, "Product not found");
            }
            // Each entry is taken right after its own addition. In a multiOwnership category, the
            // same product listed twice with quantity 1 from 0 appears with 1 and then with 2.
            products.push_back(ProductJson(categoryId, productId, true));
        }
        return Ok({{"products", products}});
    });
}

}  // namespace BackendTests
