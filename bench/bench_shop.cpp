// Loading the shop catalogue: a 2,000-product catalogue (20 categories of 100 products, with
// prices, tags and a custom field) from its JSON text into the catalogue model, then merged into
// the catalogue already held (as a fresh backend answer or the shipped file is merged at start-up,
// the player's quantities kept), against parsing the same text with nlohmann-json alone. The
// summary line gives the load-and-merge time as a multiple of nlohmann-json's parse, measured in
// this run.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "SummaryReporter.h"
#include "sdk/shop/ShopCatalogue.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

namespace VJ = Vorlin::Libs::JSON;
using Vorlin::Services::Shop::ShopCatalogue;
using Vorlin::Services::Shop::ShopCataloguePtr;

constexpr int kCategories = 20;
constexpr int kProductsPerCategory = 100;

// The catalogue object as the backend answers it, the same on every run.
std::string CatalogueText() {
    nlohmann::ordered_json catalogue = nlohmann::ordered_json::object();
    for (int c = 0; c < kCategories; ++c) {
        const std::string categoryId = "category_" + std::to_string(c);
        nlohmann::ordered_json products = nlohmann::ordered_json::array();
        for (int p = 0; p < kProductsPerCategory; ++p) {
            const std::string productId = "product_" + std::to_string(c) + "_" + std::to_string(p);
            products.push_back(
                {{"category_id", categoryId},
                 {"product_id", productId},
                 {"level", p % 4},
                 {"order", p},
                 {"name", "Product " + std::to_string(p)},
                 {"name_locale", "shop_" + productId},
                 {"icon_url", "shop/" + categoryId + "/" + productId + ".png"},
                 {"prices", {{"coins", 10 * (p + 1)}, {"premium_currency", p % 7}}},
                 {"released", true},
                 {"notBuyable", p % 10 == 0},
                 {"tags", {p % 2 == 0 ? "even" : "odd", "tier" + std::to_string(p % 3)}},
                 {"custom", {{"weight", p}}},
                 {"power", p * 3}});
        }
        catalogue[categoryId] = {{"category_id", categoryId},
                                 {"name", "Category " + std::to_string(c)},
                                 {"icon_url", "shop/" + categoryId + ".png"},
                                 {"buyable", true},
                                 {"multiOwnership", c % 2 == 0},
                                 {"multiActivations", 1 + c % 3},
                                 {"fields", {{{"name", "power"}, {"type", "N"}}}},
                                 {"products", products}};
    }
    return catalogue.dump();
}

ShopCataloguePtr Load(const std::string& text) {
    return ShopCatalogue::Create(VJ::JSONNode::Parse(text).As<VJ::JSONObject>());
}

using BenchSupport::SummaryReporter;

}  // namespace

int main(int argc, char** argv) {
    const std::string text = CatalogueText();
    {
        // The document must load whole, or the comparison measures nothing.
        const ShopCataloguePtr check = Load(text);
        std::size_t products = 0;
        for (const auto& [id, category] : check->Catalogue) {
            products += category->Products.size();
        }
        if (products != static_cast<std::size_t>(kCategories * kProductsPerCategory)) {
            std::fprintf(stderr, "the catalogue loaded %zu products\n", products);
            return 1;
        }
    }

    benchmark::RegisterBenchmark("catalogue/load_and_merge", [&text](benchmark::State& aState) {
        const ShopCataloguePtr held = Load(text);
        for (auto _ : aState) {
            const ShopCataloguePtr fresh = Load(text);
            benchmark::DoNotOptimize(held->Update(fresh, true));
        }
        aState.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * aState.iterations());
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("catalogue/nlohmann_parse", [&text](benchmark::State& aState) {
        for (auto _ : aState) {
            nlohmann::json document = nlohmann::json::parse(text);
            benchmark::DoNotOptimize(document);
        }
        aState.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * aState.iterations());
    })->Unit(benchmark::kMillisecond);

    // Five repetitions, shuffled together, so that a change of the machine's load falls on both.
    SummaryReporter reporter;
    if (!BenchSupport::RunInterleaved(argc, argv, 5, reporter)) {
        return 1;
    }

    const double model = reporter.Time("catalogue/load_and_merge");
    const double nlohmann = reporter.Time("catalogue/nlohmann_parse");
    if (model > 0.0 && nlohmann > 0.0) {
        std::printf(
            "\nsummary catalogue %d products, %.0f kB: load and merge %.2f ms, "
            "nlohmann-json parse %.2f ms, %.2fx the parse\n",
            kCategories * kProductsPerCategory, static_cast<double>(text.size()) / 1000, model,
            nlohmann, model / nlohmann);
    }
    return 0;
}
