/*
 * Reads and writes the chest's part of the shop JSON. ChestProduct lets ShopProduct handle the
 * common fields, then builds one ChestElement per roll, which in turn builds its Probability
 * items. Reading is lenient: malformed entries become empty records, so positions in the lists are
 * kept. RegisterChestProductKind ties the class to its shop category.
 */
#include "sdk/retention/Chests/ChestProduct.h"

#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopRecordFields.h"

namespace Vorlin::Services::Chest {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
namespace ShopFields = Shop::ShopFields;

// --- Probability ---

void Probability::Init(const JSONObjectRef& json) {
    // A null json keeps the present values instead of resetting them.
    if (!json) {
        return;
    }
    CategoryId = ShopFields::Text(json, "category_id");
    Quantity = ShopFields::Integer(json, "quantity");
    ItemProbability = ShopFields::Integer(json, "probability");
}

JSONObjectRef Probability::ToJSON() const {
    auto json = JSONObject::Create();
    ShopFields::Add(json, "category_id", CategoryId);
    json->Add("quantity", Quantity);
    json->Add("probability", ItemProbability);
    return json;
}

// --- ChestElement ---

void ChestElement::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // Cleared first, so that reading the same object twice does not pile up items.
    Items.clear();
    if (const auto types = ShopFields::Array(json, "type")) {
        for (const JSONNodeRef& element : types->Children()) {
            auto item = std::make_shared<Probability>();
            const auto object = element.As<JSONObject>();
            // An element that is not an object still yields an item, one with no category and zero
            // weights.
            item->Init(object ? object : JSONObject::Create());
            Items.emplace_back(std::move(item));
        }
    }
    LevelProbabilities.clear();
    if (const auto levels = ShopFields::Array(json, "level")) {
        for (const JSONNodeRef& level : levels->Children()) {
            LevelProbabilities.push_back(level.ToInt());
        }
    }
    // Keeps the minimum of four entries that callers may index: [70, 30] becomes [70, 30, 0, 0],
    // an absent "level" gives four zeros, and five weights stay five.
    if (LevelProbabilities.size() < LEVEL_COUNT) {
        LevelProbabilities.resize(LEVEL_COUNT, 0);
    }
}

JSONObjectRef ChestElement::ToJSON() const {
    auto json = JSONObject::Create();
    auto types = JSONArray::Create();
    for (const ProbabilityRef& item : Items) {
        if (item) {
            types->Add(item->ToJSON());
        }
    }
    json->Add("type", types);
    auto levels = JSONArray::Create();
    for (const int level : LevelProbabilities) {
        levels->Add(JSONNodeRef(level));
    }
    json->Add("level", levels);
    return json;
}

// --- ChestProduct ---

ChestProductRef ChestProduct::Create(const JSONObjectRef& json,
                                     const Shop::ShopCategoryPtr& category) {
    auto chest = std::make_shared<ChestProduct>();
    chest->Init(json, category);
    return chest;
}

void ChestProduct::Init(const JSONObjectRef& json, const Shop::ShopCategoryPtr& category) {
    // The common product fields come first; the chest members are read by a separate method so
    // that derived kinds can reuse it alone.
    ShopProduct::Init(json, category);
    ReadChestMembers(json);
}

void ChestProduct::ReadChestMembers(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    const JSONNodeRef probabilities = ShopFields::Member(json, "probabilities");
    // Three outcomes: an absent member gives an empty list, an array gives one roll per element,
    // and any other value gives no list at all. Update treats the last two differently from each
    // other, so the distinction matters.
    if (probabilities == nullptr) {
        ChestElements.emplace();
    } else if (const auto rolls = probabilities.As<JSONArray>()) {
        ChestElements.emplace();
        for (const JSONNodeRef& element : rolls->Children()) {
            auto roll = std::make_shared<ChestElement>();
            const auto object = element.As<JSONObject>();
            roll->Init(object ? object : JSONObject::Create());
            ChestElements->emplace_back(std::move(roll));
        }
    } else {
        ChestElements.reset();
    }
    ActivationTime = ShopFields::Integer(json, "activationTime");
}

JSONObjectRef ChestProduct::ToJSON() const {
    JSONObjectRef json = ShopProduct::ToJSON();
    auto rolls = JSONArray::Create();
    // No list is written as an empty array, so a chest read back from this JSON has an empty list
    // instead of none.
    if (ChestElements) {
        for (const ChestElementRef& roll : *ChestElements) {
            if (roll) {
                rolls->Add(roll->ToJSON());
            }
        }
    }
    json->Add("probabilities", rolls);
    json->Add("activationTime", ActivationTime);
    return json;
}

bool ChestProduct::Update(const Libs::JSON::JSONRef<JSONBasedClass>& other, bool keepUserData) {
    // When the base merge refuses the other record, the chest members stay untouched too.
    if (!ShopProduct::Update(other, keepUserData)) {
        return false;
    }
    if (const auto fresh = other.As<ChestProduct>()) {
        // A fresh chest without a list keeps the rolls held here, while an empty list replaces
        // them. The roll objects are then shared by both chests, not copied.
        if (fresh->ChestElements) {
            ChestElements = fresh->ChestElements;
        }
        ActivationTime = fresh->ActivationTime;
    }
    return true;
}

void RegisterChestProductKind() {
    // The factory returns an unread chest, whose ChestElements is none until Init runs.
    Shop::ShopCategory::SetProductKind(Shop::ShopCategory::CHESTS_CATEGORY, [] {
        return Shop::ShopProductPtr(std::make_shared<ChestProduct>());
    });
}

}  // namespace Vorlin::Services::Chest
