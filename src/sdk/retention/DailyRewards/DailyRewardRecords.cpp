/*
 * Converts the daily reward records to and from JSON and moves their action tokens from held to
 * consumed. ReadToken and WriteToken give the day and the check-in status one rule for
 * "action_token", and kStates serves both directions of the state text. For those two records Init
 * is a partial update that keeps a token, state or flag whose key is absent, while the reset
 * result is replaced whole. A null json changes nothing in any of the three.
 */
#include "sdk/retention/DailyRewards/DailyRewardRecords.h"

#include <array>
#include <utility>

#include "sdk/shop/ShopProduct.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/shop/ShopRecordFields.h"

namespace Vorlin::Services::DailyReward {

using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Security::ActionTokenRef;
using Shop::ShopProductRef;
namespace ShopFields = Shop::ShopFields;

namespace {

// A new STATE needs an entry here: without one, StateText would write it as "claimable" and Init
// would ignore its text.
constexpr std::array<std::pair<std::string_view, DailyRewardProduct::STATE>, 4> kStates{{
    {"claimable", DailyRewardProduct::STATE::CLAIMABLE},
    {"claimed", DailyRewardProduct::STATE::CLAIMED},
    {"unavailable", DailyRewardProduct::STATE::UNAVAILABLE},
    {"missed", DailyRewardProduct::STATE::MISSED},
}};

// The token under "action_token" when the member is present (an object), else none.
ActionTokenRef ReadToken(const JSONObjectRef& json) {
    if (const JSONObjectRef token = ShopFields::Object(json, "action_token")) {
        return ActionTokenRef(std::make_shared<Security::ActionToken>(token));
    }
    return nullptr;
}

// Without a token no key is written, so reading that JSON into a record that already holds a token
// leaves the token in place.
void WriteToken(const JSONObjectRef& json, const ActionTokenRef& token) {
    if (token) {
        json->Add("action_token", token->ToJSON());
    }
}

}  // namespace

// Order and count follow the configuration, so the reference at index 0 is day 1 and the one at
// index 6 is day 7.
std::vector<Shop::ShopProductRefPtr> RewardRefs(const DailyRewardConfig& config) {
    std::vector<Shop::ShopProductRefPtr> rewards;
    rewards.reserve(config.Rewards.size());
    for (const JSONObjectRef& reward : config.Rewards) {
        rewards.push_back(ShopProductRef::Create(reward));
    }
    return rewards;
}

// --- one day ---

std::string_view DailyRewardProduct::StateText(STATE state) {
    for (const auto& [text, value] : kStates) {
        if (value == state) {
            return text;
        }
    }
    return "claimable";
}

DailyRewardProduct::DailyRewardProduct() : Product(std::make_shared<ShopProductRef>()) {}

// Delegating first sets Product, so it is not null even when json is null and Init returns early.
DailyRewardProduct::DailyRewardProduct(const JSONObjectRef& json) : DailyRewardProduct() {
    DailyRewardProduct::Init(json);
}

void DailyRewardProduct::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // The reward's members lie in the same object as the token and the state, so json itself is
    // passed. The reference is rebuilt on each read, not merged with the old one.
    Product = ShopProductRef::Create(json);
    // A key that is present but holds no object clears the token; an absent key keeps it.
    if (json->Has("action_token")) {
        ActionToken = ReadToken(json);
    }
    if (json->Has("state")) {
        const std::string text = json->Get("state").ToText();
        for (const auto& [name, value] : kStates) {
            if (name == text) {
                State = value;
            }
        }
    }
}

JSONObjectRef DailyRewardProduct::ToJSON() const {
    // Product is a public field and can be set to null, in which case the output starts from an
    // empty object.
    JSONObjectRef json = Product ? Product->ToJSON() : JSONObject::Create();
    WriteToken(json, ActionToken);
    json->Add("state", JSONNodeRef(std::string(StateText(State))));
    return json;
}

ActionTokenRef DailyRewardProduct::CreateActionToken() {
    return CreateActionToken(
        ActionTokenRef(std::make_shared<Security::ActionToken>(ACTION_ID, JSONObjectRef())));
}

ActionTokenRef DailyRewardProduct::CreateActionToken(const ActionTokenRef& actionToken) {
    // A null token is accepted: State becomes CLAIMABLE, yet IsClaimable stays false because it
    // looks at the token alone.
    ActionToken = actionToken;
    State = STATE::CLAIMABLE;
    return ActionToken;
}

void DailyRewardProduct::ConsumeActionToken() {
    // Token and state change together, so IsClaimable turns false as the day becomes CLAIMED.
    // Nothing checks that a token was held.
    ActionToken = nullptr;
    State = STATE::CLAIMED;
}

// --- the check-in status ---

void DailyRewardCheckinResponse::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    if (json->Has("should_restore")) {
        ShouldRestore = json->Get("should_restore").ToBool();
    }
    if (json->Has("should_claim")) {
        ShouldClaim = json->Get("should_claim").ToBool();
    }
    if (json->Has("action_token")) {
        ActionToken = ReadToken(json);
    }
}

JSONObjectRef DailyRewardCheckinResponse::ToJSON() const {
    auto json = JSONObject::Create();
    json->Add("should_restore", ShouldRestore);
    json->Add("should_claim", ShouldClaim);
    WriteToken(json, ActionToken);
    return json;
}

ActionTokenRef DailyRewardCheckinResponse::CreateActionToken(const ActionTokenRef& actionToken) {
    // ShouldClaim is left alone here, although ConsumeActionToken clears it along with the token.
    ActionToken = actionToken;
    return ActionToken;
}

void DailyRewardCheckinResponse::ConsumeActionToken() {
    // ShouldRestore keeps its value; consuming a token settles the claim, not a missed day.
    ShouldClaim = false;
    ActionToken = nullptr;
}

// --- the reset result ---

DailyRewardResetResponse::DailyRewardResetResponse()
    : ActionToken(std::make_shared<Security::ActionToken>()) {}

DailyRewardResetResponse::DailyRewardResetResponse(const JSONObjectRef& json)
    : DailyRewardResetResponse() {
    DailyRewardResetResponse::Init(json);
}

void DailyRewardResetResponse::Init(const JSONObjectRef& json) {
    if (!json) {
        return;
    }
    // Products from an earlier read are dropped even when json has no "products", and elements
    // that are not objects are skipped.
    Products.clear();
    if (const auto products = ShopFields::Array(json, "products")) {
        for (const JSONNodeRef& element : products->Children()) {
            if (const auto product = element.As<JSONObject>()) {
                Products.push_back(Shop::ShopProduct::Create(product, nullptr));
            }
        }
    }
    const JSONObjectRef token = ShopFields::Object(json, "action_token");
    // Reading from an empty object when the member is missing keeps ActionToken non-null after
    // Init.
    ActionToken = std::make_shared<Security::ActionToken>(token ? token : JSONObject::Create());
}

JSONObjectRef DailyRewardResetResponse::ToJSON() const {
    auto json = JSONObject::Create();
    auto products = JSONArray::Create();
    for (const Shop::ShopProductPtr& product : Products) {
        if (product) {
            products->Add(product->ToJSON());
        }
    }
    json->Add("products", products);
    json->Add("action_token",
              ActionToken ? ActionToken->ToJSON() : Security::ActionToken().ToJSON());
    return json;
}

}  // namespace Vorlin::Services::DailyReward
