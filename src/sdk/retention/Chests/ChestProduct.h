#pragma once
// The chest as the shop catalogue describes it: ChestProduct, the product kind of the category
// "chests", with its content rolls (ChestElement: the categories a roll draws from, each a
// weighted Probability, and the weight of each product level) and its wait between activation
// and a free claim.
//
// RegisterChestProductKind gives "chests" this kind through the shop category's seam
// (ShopCategory::SetProductKind); the SDK's start-up wiring calls it.
//
//   auto chest = ChestProduct::Create(json, category);
//   for (const auto& roll : *chest->ChestElements) { ... roll->Items, roll->LevelProbabilities }
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/shop/ShopProduct.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::Chest {

class Probability;
class ChestElement;
class ChestProduct;
using ProbabilityRef = Libs::JSON::JSONRef<Probability>;
using ChestElementRef = Libs::JSON::JSONRef<ChestElement>;
using ChestProductRef = Libs::JSON::JSONRef<ChestProduct>;

// One weighted category of a content roll.
class Probability final : public Libs::JSON::JSONBasedClass {
  public:
    Probability() = default;

    using JSONBasedClass::Init;
    // "category_id" (none when missing), "quantity" and "probability" (0 when missing).
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // "category_id" (left out when none), "quantity", "probability".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    // The shop category the product is drawn from.
    std::optional<std::string> CategoryId;
    // Units of the drawn product the player receives.
    int Quantity = 0;
    // The weight of this category within the roll.
    int ItemProbability = 0;
};

// One content roll of a chest.
class ChestElement final : public Libs::JSON::JSONBasedClass {
  public:
    static constexpr std::size_t LEVEL_COUNT = 4;

    ChestElement() = default;

    using JSONBasedClass::Init;
    // Items from "type" and the level weights from "level" (a member that is not an array reads
    // as none); fewer than four weights are padded with zeros, more stay as read.
    void Init(const Libs::JSON::JSONObjectRef& json) override;
    // {"type": the items, "level": the weights}.
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;

    std::vector<ProbabilityRef> Items;
    // The weight of each product level, indexed by ShopProduct::LEVELS; at least four entries.
    std::vector<int> LevelProbabilities = std::vector<int>(LEVEL_COUNT, 0);
};

class ChestProduct : public Shop::ShopProduct {
  public:
    ChestProduct() = default;

    // A new chest of the category read from json (either may be null).
    [[nodiscard]] static ChestProductRef Create(const Libs::JSON::JSONObjectRef& json,
                                                const Shop::ShopCategoryPtr& category);

    using ShopProduct::Init;
    // The product's fields, then "probabilities" and "activationTime". A "probabilities" member
    // that is not an array leaves ChestElements none.
    void Init(const Libs::JSON::JSONObjectRef& json,
              const Shop::ShopCategoryPtr& category) override;
    // The product JSON, then "probabilities" (empty for none) and "activationTime".
    [[nodiscard]] Libs::JSON::JSONObjectRef ToJSON() const override;
    using ShopProduct::Update;
    // The product's merge; a fresh chest also brings its rolls (when it has a list) and its
    // wait, so that a refreshed catalogue reaches the chest objects already handed out.
    bool Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool keepUserData) override;

    // The content rolls in order; none for a chest never read or read from a bad member.
    std::optional<std::vector<ChestElementRef>> ChestElements;
    // The wait between activation and a free claim, in milliseconds.
    int ActivationTime = 0;

  protected:
    // The chest members alone, for kinds that read the product fields another way.
    void ReadChestMembers(const Libs::JSON::JSONObjectRef& json);
};

// Makes the category "chests" build its products as ChestProduct.
void RegisterChestProductKind();

}  // namespace Vorlin::Services::Chest
