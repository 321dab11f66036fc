/*
 * Turns a product record into live state and back, and settles a change of the held quantity as a
 * stored number or a payment. Init fills the fields, then reads the keys its category defines, at
 * once or in a later callback; ToJSON flattens them back, and Clone and GetProductRef build on
 * that output. Adding and setting units take one route: CheckAuthorizedToAddQuantity decides, then
 * a continuation writes Quantity or calls OfferCompensation. Category lookups can finish late, so
 * continuations hold the product by a weak or shared pointer, which works only when it was created
 * in a shared pointer.
 */
#include "sdk/shop/ShopProduct.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>
#include <utility>

#include "sdk/environment/Media/Media.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/shop/MoneyController.h"
#include "sdk/shop/OfferedProduct.h"
#include "sdk/shop/ShopCategory.h"
#include "sdk/shop/ShopLookup.h"
#include "sdk/shop/ShopProductAsset.h"
#include "sdk/shop/ShopProductPrices.h"
#include "sdk/shop/ShopProductRef.h"
#include "sdk/shop/ShopRecordFields.h"
#include "sdk/shop/Transaction.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Shop {

using DevTools::Request::ERROR_STATUS;
using DevTools::Request::VorlinError;
using Libs::JSON::JSONBasedClass;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Libs::JSON::JSONRef;
using Tools::LogSource;
using Tools::ShellLog;

namespace {

// Kept in 64 bits so that a total past the int range can be compared with it before anything is
// narrowed.
constexpr std::int64_t kMaxQuantity = std::numeric_limits<int>::max();

// Built as an exception_ptr because callers need it in two forms: to reject a promise up front,
// and to rethrow inside a continuation.
std::exception_ptr NegativeQuantity() {
    return std::make_exception_ptr(std::invalid_argument(ShopProduct::NEGATIVE_QUANTITY));
}

std::exception_ptr QuantityTooLarge() {
    return std::make_exception_ptr(
        std::overflow_error("Quantity value can not be more than " + std::to_string(kMaxQuantity)));
}

}  // namespace

ShopProduct::ShopProduct()
    : Prices(std::make_shared<ShopProductPrices>()),
      CategoryFields(JSONObject::Create()),
      CustomData(JSONObject::Create()) {}

ShopProduct::~ShopProduct() = default;

ShopProductPtr ShopProduct::Create(const JSONObjectRef& json, const ShopCategoryPtr& category) {
    // The shared pointer must exist before Init runs: Init takes weak_from_this() for its late
    // category callback, and that would be empty in a constructor.
    auto product = std::make_shared<ShopProduct>();
    product->Init(json, category);
    return product;
}

std::string ShopProduct::LevelName(LEVELS level) {
    switch (level) {
        case LEVELS::SILVER:
            return "SILVER";
        case LEVELS::GOLD:
            return "GOLD";
        case LEVELS::EPIC:
            return "EPIC";
        case LEVELS::LEGENDARY:
            return "LEGENDARY";
    }
    // Level is cast from the JSON integer without a range check, so other values do arrive here;
    // level 7 gives "7" and still yields usable names and sort keys.
    return std::to_string(static_cast<std::int32_t>(level));
}

int ShopProduct::CompensationValue(LEVELS level) {
    switch (level) {
        case LEVELS::SILVER:
            return 10;
        case LEVELS::GOLD:
            return 50;
        case LEVELS::EPIC:
            return 300;
        case LEVELS::LEGENDARY:
            return 1000;
    }
    // A level outside the four named ones is worth 0, which OfferCompensation turns into a
    // transaction of 0.
    return 0;
}

// --- record operations ---

void ShopProduct::Init(const JSONObjectRef& json) {
    Init(json, ShopCategoryPtr());
}

void ShopProduct::Init(const JSONObjectRef& json, const ShopCategoryPtr& category) {
    // Set before the null check so that a product made without a record still knows its category.
    if (category) {
        m_Category = category.Shared();
    }
    if (!json) {
        return;
    }
    // A missing text becomes an empty string, not an unset optional. After a read these fields
    // therefore count as present, both for Update and for the test in GetIcon.
    CategoryId = ShopFields::Text(json, "category_id").value_or(std::string());
    ProductId = ShopFields::Text(json, "product_id").value_or(std::string());
    IconURL = ShopFields::Text(json, "icon_url").value_or(std::string());
    NameLocale = ShopFields::Text(json, "name_locale").value_or(std::string());
    Name = ShopFields::Text(json, "name").value_or(std::string());
    Level = static_cast<LEVELS>(ShopFields::Integer(json, "level"));
    Promotion = ShopFields::Integer(json, "promotion");
    Quantity = ShopFields::Integer(json, "quantity");
    Order = ShopFields::Integer(json, "order");
    Activated = ShopFields::Flag(json, "activated");
    NotBuyable = ShopFields::Flag(json, "notBuyable");
    NotInChest = ShopFields::Flag(json, "notInChest");
    Released = ShopFields::Flag(json, "released");
    ReadAssetsAndPrices(json);
    JSONObjectRef custom = ShopFields::Object(json, "custom");
    // Replaced by an empty object when the key is missing, so CustomData is not null after a read.
    CustomData = custom ? custom : JSONObject::Create();
    // Unlike the scalar fields, the two lists keep their previous contents when the record has no
    // such array.
    if (auto tags = ShopFields::Array(json, "tags")) {
        Tags = ShopFields::Texts(tags);
    }
    if (auto achievements = ShopFields::Array(json, "achievement_ids")) {
        AchievementIds = ShopFields::Texts(achievements);
    }

    // Must come after CategoryId is read, since the lookup below searches by it. With a live
    // category the custom fields are ready when Init returns; otherwise they fill in when the
    // promise resolves.
    if (ShopCategoryPtr known = Category()) {
        ReadCategoryFields(*known, json);
        return;
    }
    // The category comes from the shop front, which may deliver it later.
    std::weak_ptr<JSONNode> weak = weak_from_this();
    // The callback holds the product weakly, so a pending lookup does not keep a dropped product
    // alive, but it holds json strongly because the category fields are read from it later. The
    // record's own "category" object serves as the fallback.
    GetCategory(ShopFields::Object(json, "category"))
        .Done(
            [weak, json](const ShopCategoryPtr& found) {
                auto self = std::static_pointer_cast<ShopProduct>(weak.lock());
                if (self && found) {
                    self->ReadCategoryFields(*found, json);
                }
            },
            [product = CategoryProductId()](const std::exception_ptr& error) {
                // Rethrowing is the way to get at the message inside an exception_ptr. The failure
                // ends here in the log: the product stays usable, with the category fields it had
                // before.
                try {
                    std::rethrow_exception(error);
                } catch (const std::exception& e) {
                    ShellLog::Log(LogSource::Shop, "No category for the product " + product + ":",
                                  e.what());
                } catch (...) {
                    ShellLog::Log(LogSource::Shop, "No category for the product " + product);
                }
            });
}

void ShopProduct::ReadCategoryFields(const ShopCategory& category, const JSONObjectRef& json) {
    // Starts from a new object, so keys of a previously read category do not linger.
    CategoryFields = JSONObject::Create();
    for (const ShopCategory::FieldPtr& field : category.Fields) {
        // A field without a name has no key to read and is skipped.
        if (field && field->Name) {
            CategoryFields->Set(*field->Name, ShopFields::Member(json, *field->Name));
        }
    }
}

JSONObjectRef ShopProduct::ToJSON() const {
    auto json = JSONObject::Create();
    ShopFields::Add(json, "category_id", CategoryId);
    ShopFields::Add(json, "product_id", ProductId);
    json->Add("level", static_cast<std::int32_t>(Level));
    json->Add("promotion", Promotion);
    ShopFields::Add(json, "icon_url", IconURL);
    ShopFields::Add(json, "name_locale", NameLocale);
    ShopFields::Add(json, "name", Name);
    WriteAssetsAndPrices(json);
    json->Add("quantity", Quantity);
    json->Add("activated", Activated);
    json->Add("notBuyable", NotBuyable);
    json->Add("notInChest", NotInChest);
    json->Add("released", Released);
    json->Add("order", Order);
    json->Add("tags", ShopFields::TextArray(Tags));
    json->Add("custom", CustomData);
    // The product id is written a second time under this key; Init reads it back from "product_id"
    // only.
    ShopFields::Add(json, "sku", ProductId);
    json->Add("achievement_ids", ShopFields::TextArray(AchievementIds));
    // These go to the top level, not into a nested object, because ReadCategoryFields looks them
    // up there by field name. That is what lets Clone recover them.
    if (CategoryFields) {
        for (const auto& [key, value] : CategoryFields->Members()) {
            json->Add(key, value);
        }
    }
    return json;
}

std::string ShopProduct::GetPageIndex(std::string_view /*pageIndexKey*/) const {
    return CategoryLevelProductId();
}

bool ShopProduct::IsSame(const JSONRef<JSONBasedClass>& other) const {
    const auto product = other.As<ShopProduct>();
    // Optionals are compared as they are: two unset ids are equal, while an unset id differs from
    // an empty one.
    return product && product->ProductId == ProductId && product->CategoryId == CategoryId;
}

bool ShopProduct::Update(const JSONRef<JSONBasedClass>& other) {
    return Update(other, false);
}

bool ShopProduct::Update(const JSONRef<JSONBasedClass>& other, bool keepUserData) {
    const auto fresh = other.As<ShopProduct>();
    if (!fresh) {
        return false;
    }
    // Serves both the optionals and the JSON handles, since each converts to bool. An unset value
    // on the other side means "not supplied" and leaves this product's value alone; the plain
    // fields below have no such state and are overwritten unconditionally.
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs) {
            mine = theirs;
        }
    };
    take(CategoryId, fresh->CategoryId);
    take(ProductId, fresh->ProductId);
    Level = fresh->Level;
    Promotion = fresh->Promotion;
    take(IconURL, fresh->IconURL);
    take(NameLocale, fresh->NameLocale);
    take(Name, fresh->Name);
    take(Assets, fresh->Assets);
    take(Prices, fresh->Prices);
    // Quantity and Activated describe the player's holding, so a refresh of catalogue data can
    // leave them out.
    if (!keepUserData) {
        Quantity = fresh->Quantity;
        Activated = fresh->Activated;
    }
    NotBuyable = fresh->NotBuyable;
    NotInChest = fresh->NotInChest;
    Released = fresh->Released;
    Order = fresh->Order;
    Tags = fresh->Tags;
    take(CategoryFields, fresh->CategoryFields);
    take(CustomData, fresh->CustomData);
    // Reports that other was a product, not that a value differed.
    return true;
}

ShopProductPtr ShopProduct::Clone() const {
    // Passing the live category lets the copy read its category fields at once. If the category is
    // gone, null is passed and the copy's Init starts its own lookup.
    return Create(ToJSON(), Category());
}

ShopProduct::SortKey ShopProduct::GetSortKey() const {
    return {CategoryId.value_or(""), LevelName(Level), OrderText(Order), ProductId.value_or("")};
}

int ShopProduct::CompareTo(const ShopProduct& shopProduct) const {
    // std::array compares element by element, so a later part matters only when the earlier ones
    // are equal: within one category, "EPIC" with order 9 sorts before "GOLD" with order 1.
    const auto order = GetSortKey() <=> shopProduct.GetSortKey();
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// --- derived names ---

std::string ShopProduct::CategoryProductId() const {
    return CategoryId.value_or("") + "_" + ProductId.value_or("");
}

std::string ShopProduct::CategoryLevelProductId() const {
    return CategoryId.value_or("") + "_" + LevelName(Level) + "_" + ProductId.value_or("");
}

std::string ShopProduct::CategoryLevelOrderProductId() const {
    return CategoryId.value_or("") + "_" + LevelName(Level) + "_" + OrderText(Order) + "_" +
           ProductId.value_or("");
}

std::string ShopProduct::OrderText(int order) {
    // Computed in single precision, as the sort key always was; the C locale's "." separator.
    const float scaled = static_cast<float>(order) * 0.0001F;
    char buffer[32];
    // %G drops trailing zeros, so order 15000 gives "1.5" and order 5 gives "0.0005". Order 1
    // rounds to exponent -4, the smallest that %G still prints without an exponent, hence
    // "0.0001". The longest result is far shorter than the buffer.
    const int length = std::snprintf(buffer, sizeof buffer, "%.7G", static_cast<double>(scaled));
    return std::string(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
}

// --- category ---

ShopCategoryPtr ShopProduct::Category() const {
    // An expired link gives null, which makes the next GetCategory look the category up again.
    return ShopCategoryPtr(m_Category.lock());
}

void ShopProduct::SetCategory(const ShopCategoryPtr& category) {
    m_Category = category.Shared();
}

Platform::Promise<ShopCategoryPtr> ShopProduct::GetCategory(const JSONObjectRef& fallbackJSON) {
    // A live category is returned without a lookup, so repeated calls are cheap while the category
    // exists.
    if (ShopCategoryPtr known = Category()) {
        return Platform::Promise<ShopCategoryPtr>::Resolved(known);
    }
    std::weak_ptr<JSONNode> weak = weak_from_this();
    return ShopLookup::GetCategory(CategoryId.value_or(""), false, fallbackJSON, SelfProduct())
        .Then([weak](const ShopCategoryPtr& category) {
            // The link is stored only if the product still exists; the caller receives the
            // category either way.
            if (auto self = std::static_pointer_cast<ShopProduct>(weak.lock()); self && category) {
                self->m_Category = category.Shared();
            }
            return category;
        });
}

ShopProductPtr ShopProduct::SelfProduct() const {
    // lock() gives null for a product outside a shared pointer, where shared_from_this() would
    // throw. The const cast is needed because a const method gets a weak pointer to const.
    return ShopProductPtr(std::static_pointer_cast<ShopProduct>(
        std::const_pointer_cast<JSONNode>(weak_from_this().lock())));
}

// --- media, prices ---

Platform::Promise<std::shared_ptr<Engine::Sprite>> ShopProduct::GetIcon() const {
    if (!IconURL) {
        return Platform::Promise<std::shared_ptr<Engine::Sprite>>::Rejected(
            VorlinError(ERROR_STATUS::NETWORK_ERROR, NO_ICON_URL));
    }
    return Medias::Media::GetSprite(*IconURL, false);
}

ShopProductRefPtr ShopProduct::GetProductRef() const {
    return ShopProductRef::Create(ToJSON());
}

// --- quantity rules ---

Platform::Promise<bool> ShopProduct::CheckAuthorizedToAddQuantity(int quantity) {
    // Added in 64 bits: with Quantity at 2147483647, adding 1 as int would overflow before the
    // range could be tested.
    const std::int64_t total = static_cast<std::int64_t>(Quantity) + quantity;
    if (total < 0) {
        return Platform::Promise<bool>::Rejected(NegativeQuantity());
    }
    // Totals 0 and 1 suit single ownership, so they need no category and no lookup. Going from 0
    // to 1 passes here; going from 1 to 2 does not.
    if (total < 2) {
        return Platform::Promise<bool>::Resolved(true);
    }
    // A null category counts as single ownership, so the units are refused.
    return GetCategory().Then(
        [](const ShopCategoryPtr& category) { return category && category->MultiOwnership; });
}

Platform::Promise<OfferedProductPtr> ShopProduct::TryAddQuantity(int quantity,
                                                                 CURRENCY compensationCurrency) {
    const std::int64_t total = static_cast<std::int64_t>(Quantity) + quantity;
    if (total < 0) {
        return Platform::Promise<OfferedProductPtr>::Rejected(NegativeQuantity());
    }
    if (total > kMaxQuantity) {
        return Platform::Promise<OfferedProductPtr>::Rejected(QuantityTooLarge());
    }
    // Keeps the product alive until the continuation has run, since that uses this. For a product
    // outside a shared pointer the handle is null, and the owner must keep it alive.
    auto keep = SelfProduct();
    return CheckAuthorizedToAddQuantity(quantity).Then(
        [this, keep, quantity, compensationCurrency](bool allowed) {
            ShopProductRefPtr reference = GetProductRef();
            // The reference is built with the current holding, so it is overwritten with the
            // delta, which is what the result reports.
            reference->Quantity = quantity;
            if (allowed) {
                // Computed and checked again because Quantity may have changed while the category
                // was being fetched, for example through another add that was pending at the same
                // time.
                const std::int64_t now = static_cast<std::int64_t>(Quantity) + quantity;
                if (now < 0 || now > kMaxQuantity) {
                    std::rethrow_exception(now < 0 ? NegativeQuantity() : QuantityTooLarge());
                }
                Quantity = static_cast<int>(now);
                return Platform::Promise<OfferedProductPtr>::Resolved(
                    OfferedProduct::Create(*reference, nullptr));
            }
            // Refused with no currency to pay in: Quantity stays and no money moves.
            if (compensationCurrency == CURRENCY::NONE) {
                return Platform::Promise<OfferedProductPtr>::Resolved(
                    OfferedProduct::Create(*reference, nullptr));
            }
            // Quantity stays here too. A second unit of an owned GOLD product pays 1 x 50 and
            // leaves the holding at 1.
            return OfferCompensation(quantity, compensationCurrency)
                .Then([reference](const TransactionRef& transaction) {
                    return OfferedProduct::Create(*reference, transaction);
                });
        });
}

Platform::Promise<int> ShopProduct::AddQuantity(int quantity, CURRENCY compensationCurrency) {
    auto keep = SelfProduct();
    // Quantity is read after the add has settled, so a refused add yields the unchanged holding.
    return TryAddQuantity(quantity, compensationCurrency)
        .Then([this, keep](const OfferedProductPtr&) { return Quantity; });
}

Platform::Promise<OfferedProductPtr> ShopProduct::TrySetQuantity(int quantity,
                                                                 CURRENCY compensationCurrency) {
    if (quantity < 0) {
        return Platform::Promise<OfferedProductPtr>::Rejected(NegativeQuantity());
    }
    auto keep = SelfProduct();
    // The check takes a delta, so the wanted total is converted; adding Quantity back inside it
    // gives exactly the requested number.
    return CheckAuthorizedToAddQuantity(quantity - Quantity)
        .Then([this, keep](bool allowed) {
            // MultiOwnership is fetched separately because the check answers true for totals below
            // 2 without looking at the category, and an override may apply other rules. The pair
            // carries both answers to the next step.
            return GetCategory().Then([allowed](const ShopCategoryPtr& category) {
                return std::make_pair(allowed, category && category->MultiOwnership);
            });
        })
        .Then([this, keep, quantity, compensationCurrency](const std::pair<bool, bool>& rule) {
            const auto [allowed, multiOwnership] = rule;
            ShopProductRefPtr reference = GetProductRef();
            reference->Quantity = quantity;
            if (!allowed && compensationCurrency != CURRENCY::NONE) {
                // Holding 1 GOLD unit and setting 3 pays for the 2 missing units, 2 x 50 = 100. A
                // delta of zero or less pays nothing.
                return OfferCompensation(quantity - Quantity, compensationCurrency)
                    .Then([reference](const TransactionRef& transaction) {
                        return OfferedProduct::Create(*reference, transaction);
                    });
            }
            // Without multiple ownership a total above 1 is cut to 1, even if the check allowed
            // it: setting 3 stores 1, setting 0 stores 0.
            Quantity = (multiOwnership || quantity < 2) ? quantity : 1;
            return Platform::Promise<OfferedProductPtr>::Resolved(
                OfferedProduct::Create(*reference, nullptr));
        });
}

Platform::Promise<int> ShopProduct::SetQuantity(int quantity, CURRENCY compensationCurrency) {
    auto keep = SelfProduct();
    return TrySetQuantity(quantity, compensationCurrency)
        .Then([this, keep](const OfferedProductPtr&) { return Quantity; });
}

// --- money: prices, assets, compensation ---

void ShopProduct::ReadAssetsAndPrices(const JSONObjectRef& json) {
    // Tests for the key itself, so "assets" holding something other than an object still gives an
    // empty map, which ToJSON writes back. Without the key, Assets is left as it was.
    if (json->Has("assets")) {
        Assets.emplace();
        if (const JSONObjectRef assets = ShopFields::Object(json, "assets")) {
            for (const auto& [key, value] : assets->Members()) {
                auto asset = std::make_shared<ShopProductAsset>();
                // An entry that is not an object still becomes an asset, with empty fields. The
                // map key is passed along because it is the asset's id.
                asset->Init(value.As<JSONObject>() ? value.As<JSONObject>() : JSONObject::Create(),
                            key);
                Assets->insert_or_assign(key, ShopProductAssetRef(std::move(asset)));
            }
        }
    }
    Prices = std::make_shared<ShopProductPrices>(ShopFields::Object(json, "prices"));
}

void ShopProduct::WriteAssetsAndPrices(const JSONObjectRef& json) const {
    if (Assets) {
        auto assets = JSONObject::Create();
        for (const auto& [key, asset] : *Assets) {
            // Null handles can enter through AddAsset, which does not check them, and are left out
            // of the record.
            if (asset) {
                assets->Add(key, asset->ToJSON());
            }
        }
        json->Add("assets", assets);
    }
    json->Add("prices", Prices ? Prices->ToJSON() : JSONObject::Create());
}

bool ShopProduct::AddAsset(const std::string& key, const JSONRef<ShopProductAsset>& asset) {
    if (!Assets) {
        Assets.emplace();
    }
    // emplace does not overwrite, so an existing asset under this key stays and the result is
    // false.
    return Assets->emplace(key, asset).second;
}

bool ShopProduct::RemoveAsset(const std::string& key) {
    // Removing the last asset leaves an empty map, not an absent one, so "assets" is still
    // written.
    return Assets && Assets->erase(key) > 0;
}

JSONRef<ShopProductAsset> ShopProduct::GetAsset(const std::string& key) const {
    if (!Assets) {
        return nullptr;
    }
    const auto found = Assets->find(key);
    return found == Assets->end() ? nullptr : found->second;
}

const std::map<CURRENCY, ShopProductPrice>& ShopProduct::GetPrices() const {
    // Static so that the returned reference stays valid when there are no prices. Otherwise the
    // reference points into the Prices object, which Init and Update can replace, so don't hold it
    // across those calls.
    static const std::map<CURRENCY, ShopProductPrice> none;
    return Prices ? Prices->Prices : none;
}

int ShopProduct::GetPrice(CURRENCY currency) const {
    return Prices ? Prices->GetPrice(currency) : 0;
}

Platform::Promise<TransactionRef> ShopProduct::OfferCompensation(int quantity, CURRENCY currency) {
    int compensation = 0;
    try {
        // The product is range-checked and may throw; the catch turns that into a rejected
        // promise, so callers have one error path. Three refused EPIC units give 3 x 300 = 900.
        compensation = Money::CheckedProduct(quantity, CompensationValue(Level));
    } catch (...) {
        return Platform::Promise<TransactionRef>::Rejected(std::current_exception());
    }
    // Nothing to pay for (no units, or a level worth nothing): no money moves.
    if (compensation <= 0) {
        return Platform::Promise<TransactionRef>::Resolved(
            std::make_shared<Transaction>(currency, 0, TransactionSource::NONE));
    }
    // The continuation copies the name and amount instead of using this, so it does not depend on
    // the product still being alive when the money service answers.
    return MoneyController::Earn(currency, compensation, TransactionSource::NONE)
        .Then([currency, compensation, name = Name.value_or("")](const WalletView&) {
            ShellLog::Log(LogSource::Shop,
                          "Offer financial compensation of " + std::to_string(compensation) + " " +
                              CurrencyName(currency) + " for shopProduct : " + name);
            return TransactionRef(
                std::make_shared<Transaction>(currency, compensation, TransactionSource::NONE));
        });
}

}  // namespace Vorlin::Services::Shop
