// The shipped catalogue file follows the authoring rules the shop's loading relies on: one
// catalogue object, no empty category, each product filed under its own category with an id of
// its own and an explicit release flag, and every product that the catalogue itself, the
// application record's modules and the chests refer to present.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Parses the shipped JSON files and checks that they agree with one another. Before each test the
// fixture loads the catalogue, keeps the parsed object and indexes its products as pairs of
// category key and product id. One test walks the object to check the shape of its categories and
// products; the other takes the references found in packs, chests, the application record and the
// reward files and looks them up. Missing keys read with at() throw, which GoogleTest reports as a
// failure of the running test.
Json ReadShipped(const std::string& name) {
    const std::filesystem::path path =
        std::filesystem::path(DUNMERE_ASSETS_DIR) / "StreamingAssets" / name;
    std::ifstream in(path);
    // ASSERT_TRUE needs a function returning void, so this check cannot stop here. With an
    // unopened file the parse below throws as well, and this line is what puts the path in the
    // output.
    EXPECT_TRUE(in.good()) << path;
    return Json::parse(in);
}

class ShippedCatalogueTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const Json file = ReadShipped("shop_catalogue.json");
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can rely on
        // catalogue_ being an object.
        ASSERT_TRUE(file.is_array());
        ASSERT_EQ(file.size(), 1U);
        catalogue_ = file.at(0);
        ASSERT_TRUE(catalogue_.is_object());
        for (const auto& [categoryId, category] : catalogue_.items()) {
            for (const auto& product : category.at("products")) {
                // The first half of the pair is the key in the file, not the product's own
                // "category_id". A repeated id collapses in the set and a missing one becomes "",
                // so faults of that kind have to be caught by the well-formedness test.
                products_.emplace(categoryId, product.value("product_id", ""));
            }
        }
    }
    // Checks one reference made of category id, product id and quantity. A missing quantity reads
    // as 0 and fails the lower bound of 1. Both checks are non-fatal, so one run lists every bad
    // reference in a loop.
    void ExpectPresent(const Json& ref, const std::string& where) const {
        const std::pair<std::string, std::string> key{ref.value("category_id", ""),
                                                      ref.value("product_id", "")};
        EXPECT_TRUE(products_.contains(key))
            << where << " names " << key.first << "/" << key.second << ", which is not shipped";
        EXPECT_GE(ref.value("quantity", 0), 1) << where;
    }

    Json catalogue_;
    std::set<std::pair<std::string, std::string>> products_;
};

TEST_F(ShippedCatalogueTest, CategoriesAndProductsAreWellFormed) {
    for (const auto& [categoryId, category] : catalogue_.items()) {
        SCOPED_TRACE(categoryId);
        EXPECT_EQ(category.value("category_id", ""), categoryId);
        ASSERT_TRUE(category.at("products").is_array());
        EXPECT_FALSE(category.at("products").empty()) << "an empty category is skipped on load";
        // Declared inside the loop, so ids must be unique within a category while two categories
        // may share one.
        std::set<std::string> ids;
        for (const auto& product : category.at("products")) {
            const std::string id = product.value("product_id", "");
            SCOPED_TRACE(id);
            EXPECT_FALSE(id.empty());
            EXPECT_TRUE(ids.insert(id).second) << "repeated product id";
            EXPECT_EQ(product.value("category_id", ""), categoryId);
            // Fatal because at("released") on the next line would throw without the key.
            ASSERT_TRUE(product.contains("released")) << "a missing flag reads as unreleased";
            EXPECT_TRUE(product.at("released").is_boolean());
            // A category without "fields" yields an empty array and asks nothing of its products.
            // Only the presence of the key is checked, not its type.
            for (const auto& field : category.value("fields", Json::array())) {
                EXPECT_TRUE(product.contains(field.at("name").get<std::string>()))
                    << "a declared category field is missing";
            }
        }
        // Flags must be JSON booleans: a number reads as true, 0 included.
        for (const char* flag : {"buyable", "consommable", "activable", "multiOwnership", "stacked",
                                 "isCustomizable", "inChest", "hasAssets"}) {
            // A flag may be left out; only one that is present has to be a boolean.
            if (category.contains(flag)) {
                EXPECT_TRUE(category.at(flag).is_boolean()) << flag;
            }
        }
    }
}

TEST_F(ShippedCatalogueTest, EveryReferencedProductIsShipped) {
    for (const auto& pack : catalogue_.at("product_packs").at("products")) {
        ASSERT_FALSE(pack.at("content").empty());
        for (const auto& ref : pack.at("content")) {
            ExpectPresent(ref, "pack " + pack.value("product_id", ""));
        }
    }
    for (const auto& chest : catalogue_.at("chests").at("products")) {
        for (const auto& roll : chest.at("probabilities")) {
            for (const auto& item : roll.at("type")) {
                const std::string categoryId = item.value("category_id", "");
                // Fatal because catalogue_.at(categoryId) below would throw for an unknown
                // category.
                ASSERT_TRUE(catalogue_.contains(categoryId))
                    << "chest " << chest.value("product_id", "");
                // A roll may land on any level with a weight: the category must hold one.
                const Json& weights = roll.at("level");
                // The index in the weight array is the level itself. Weights of [70, 0, 30] demand
                // a product of level 0 and one of level 2, and level 1 is passed over.
                for (int level = 0; level < static_cast<int>(weights.size()); ++level) {
                    if (weights.at(level).get<int>() <= 0) {
                        continue;
                    }
                    bool found = false;
                    for (const auto& product : catalogue_.at(categoryId).at("products")) {
                        // A product without "level" counts as level 0.
                        found = found || product.value("level", 0) == level;
                    }
                    EXPECT_TRUE(found) << "chest " << chest.value("product_id", "")
                                       << " draws level " << level << " of " << categoryId;
                }
            }
        }
    }

    // Held by value: the parsed file is a temporary that ends with this statement, and a reference
    // into it would dangle.
    const Json modules = ReadShipped("application.json").at(0).at("modules");
    const std::string starting = modules.at("shop").at("starting_inventory").get<std::string>();
    // The record gives a bare pack id with no category or quantity, so the index is asked directly
    // instead of through ExpectPresent.
    EXPECT_TRUE(products_.contains({"product_packs", starting})) << starting;
    for (const auto& reward : modules.at("daily_reward").at("rewards")) {
        ExpectPresent(reward, "daily reward");
    }
    // The retention files grant from this catalogue too.
    for (const auto& day : ReadShipped("daily_rewards.json")) {
        ExpectPresent(day, "daily_rewards.json");
    }
    // Named so that the document outlives the loop: items() only refers to the object it walks.
    const Json achievements = ReadShipped("achievements.json");
    for (const auto& [id, achievement] : achievements.at(0).items()) {
        for (const auto& threshold : achievement.at("thresholds")) {
            // A threshold without a prize is allowed.
            if (threshold.contains("prize")) {
                ExpectPresent(threshold.at("prize"), "achievement " + id);
            }
        }
    }
}

}  // namespace
