/*
 * Runs the shop's actions on the local catalogue and reports them to the shop routes. Most actions
 * find the catalogue's own product, check the rules, change its quantity or activation, and then
 * send a request nobody waits for, whose answer is merged back into the catalogue. BuyUnique
 * instead waits for the answer and takes its products from there. A purchase pays first, and a
 * later failure gives virtual money back. Work is chained through promises, so an exception thrown
 * inside a step reaches the caller as a rejection.
 */
#include "sdk/shop/ShopController.h"

#include <cctype>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/environment/Loader/DataLoader.h"
#include "sdk/services/Analytics/Events/ShopEvents.h"
#include "sdk/services/ExternalServices/IAP/IAPManager.h"
#include "sdk/shop/MoneyController.h"
#include "sdk/shop/ShopProductPack.h"
#include "sdk/shop/ShopProductPrices.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Shop {

namespace {

using DevTools::DataLoader;
using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using ExternalServices::Analytics::ShopEvents;
using Libs::JSON::JSONArray;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Products = ShopController::Products;

// Passed together with TIME_UNIT::Hours in the loads below, so the number and the unit have to
// change together.
constexpr int kCacheHours = 3;

// Makes a new object on each call, so callers can add their own keys, such as the quantity,
// without touching another request.
JSONObjectRef ProductParameters(const std::string& categoryId, const std::string& productId) {
    auto parameters = JSONObject::Create();
    parameters->Add("category_id", JSONNodeRef(categoryId));
    parameters->Add("product_id", JSONNodeRef(productId));
    return parameters;
}

// The currency as the shop routes name it: the enumeration name in lower case.
std::string CurrencyParameter(CURRENCY currency) {
    std::string name = CurrencyName(currency);
    for (char& c : name) {
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values, which a plain char can hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

// The last stop of the requests nobody waits for: a failure is only logged, and the local change
// that came before the request stays.
void LogDropped(const std::string& route, const std::exception_ptr& error) {
    Tools::ShellLog::Log(Tools::LogSource::Shop,
                         route + " was not applied: " + Engine::ExceptionMessage(error));
}

// A request nobody waits for whose answer holds one product, merged into the catalogue.
void SendForProduct(const std::string& route, const JSONObjectRef& parameters, bool pooled) {
    // The caller gets no promise back, so it cannot learn whether the request succeeded; the chain
    // has to end in its own Catch.
    DataLoader::GetOne<ShopProduct>(route, "product", parameters, std::nullopt, true, std::nullopt,
                                    false, pooled, false, true, nullptr, kCacheHours,
                                    TIME_UNIT::Hours)
        .Then([](const ShopProductPtr& answer) -> Platform::Promise<void> {
            // An answer without a product still counts as a success; there is just nothing to
            // merge.
            if (!answer) {
                return Platform::Promise<void>::Resolved();
            }
            // The catalogue is fetched when the answer arrives, not when the request is sent, so
            // the merge goes into the one current at that time.
            return ShopSDK::GetCatalogue(false, false, true)
                .Then([answer](const ShopCataloguePtr& catalogue) {
                    return catalogue->AddProduct(answer, false);
                })
                .Then([](const ShopProductPtr&) {});
        })
        .Catch([route](const std::exception_ptr& error) { LogDropped(route, error); });
}

// A request nobody waits for whose answer holds products, merged into the catalogue.
void SendForProducts(const std::string& route, const JSONObjectRef& parameters, bool pooled) {
    DataLoader::GetList<ShopProduct>(route, "products", parameters, std::nullopt, true,
                                     std::nullopt, false, pooled, false, true, nullptr, kCacheHours,
                                     TIME_UNIT::Hours)
        .Then([](const DataLoader::RecordList<ShopProduct>& answer) {
            // UpdateProducts skips null entries and merges the rest; a merge that fails ends in
            // the same log line as a failed request.
            return ShopController::UpdateProducts(Products(answer.begin(), answer.end()))
                .Then([](const Products&) {});
        })
        .Catch([route](const std::exception_ptr& error) { LogDropped(route, error); });
}

// Dereferences the product without a test, so callers check for null first. A product without an
// id gives the empty text.
std::string IdOf(const ShopProductPtr& product) {
    return product->ProductId.value_or("");
}

// Reads the id written on the product itself, so it also works for a product that has no category
// object. The same null rule as for IdOf applies.
std::string CategoryOf(const ShopProductPtr& product) {
    return product->CategoryId.value_or("");
}

// Extends the two ids with the number of units and the currency name. Buy and BuyUnique both use
// it, so the two ways of buying send the same keys.
JSONObjectRef BuyParameters(const ShopProductPtr& product, CURRENCY currency, int quantity) {
    auto parameters = ProductParameters(CategoryOf(product), IdOf(product));
    parameters->Add("quantity", JSONNodeRef(quantity));
    parameters->Add("currency", JSONNodeRef(CurrencyParameter(currency)));
    return parameters;
}

// The type has to be named at the call, as it cannot be deduced from the message. Returning a
// rejection instead of throwing gives callers one way to handle errors, even for checks made
// before any waiting.
template <class T>
Platform::Promise<T> Refused(const std::string& message) {
    return Platform::Promise<T>::Rejected(std::runtime_error(message));
}

// What a purchase paid, so that it can be given back.
struct Payment {
    // IAP marks a store purchase, for which the amount stays 0.
    CURRENCY currency = CURRENCY::NONE;
    // The sum for all units together, not the unit price; 0 when no virtual money was taken.
    int amount = 0;
};

// Gives a payment in virtual money back; a store purchase cannot be undone here.
void Refund(const Payment& payment, const std::string& productId) {
    // Has to come before the amount test: a store payment carries the amount 0 and would otherwise
    // leave without the warning.
    if (payment.currency == CURRENCY::IAP) {
        Tools::ShellLog::LogWarning(Tools::LogSource::Shop,
                                    "The store purchase of " + productId + " stays paid");
        return;
    }
    // A free product took nothing, so there is nothing to give back.
    if (payment.amount <= 0) {
        return;
    }
    // Nobody waits for the money to return. The purchase is rejected with its own error meanwhile,
    // and a failed refund only shows in the log.
    MoneyController::MockEarning(payment.currency, payment.amount)
        .Catch([productId](const std::exception_ptr& error) {
            Tools::ShellLog::LogError(Tools::LogSource::Shop, "The payment for " + productId +
                                                                  " could not be given back: " +
                                                                  Engine::ExceptionMessage(error));
        });
}

// The checks of a purchase, on the catalogue's own product, then the payment. Resolves the
// catalogue's product and what was paid; nothing is paid when a check fails.
Platform::Promise<std::pair<ShopProductPtr, Payment>> CheckAndPay(const ShopProductPtr& shopProduct,
                                                                  CURRENCY currency, int quantity) {
    using Result = Platform::Promise<std::pair<ShopProductPtr, Payment>>;
    // The cheap checks on the arguments come first, before the catalogue is asked for anything.
    if (quantity < 1) {
        return Refused<std::pair<ShopProductPtr, Payment>>(ShopController::QUANTITY_BELOW_1);
    }
    if (!shopProduct->Prices || !shopProduct->Prices->HasPrice(currency)) {
        return Refused<std::pair<ShopProductPtr, Payment>>(ShopController::NO_PRICE +
                                                           CurrencyName(currency));
    }
    // The object passed in may be a separate copy, so the ownership rule and the price are taken
    // from the product the catalogue holds.
    return ShopSDK::GetProduct(CategoryOf(shopProduct), IdOf(shopProduct), false)
        .Then([quantity](const ShopProductPtr& own) {
            if (!own) {
                throw std::runtime_error("The shop product was not found");
            }
            // Asked before the payment, so that a product which may be owned only once is refused
            // without costing anything.
            return own->CheckAuthorizedToAddQuantity(quantity).Then([own](bool allowed) {
                if (!allowed) {
                    throw std::runtime_error(ShopController::OWNED_ONCE + IdOf(own));
                }
                return own;
            });
        })
        .Then([currency, quantity](const ShopProductPtr& own) -> Result {
            if (currency == CURRENCY::IAP) {
                auto* store = ExternalServices::IAP::IAPManager::Instance();
                // Without a store the purchase is rejected here, before any payment has started.
                if (store == nullptr) {
                    return Refused<std::pair<ShopProductPtr, Payment>>(ShopController::NO_STORE);
                }
                return store->BuyProductID(IdOf(own)).Then(
                    [own](const Platform::PurchaseProcessingResult&) {
                        // The wallets are not touched by a store purchase, so only the currency is
                        // recorded, and Refund recognises it by that.
                        return std::make_pair(own, Payment{CURRENCY::IAP, 0});
                    });
            }
            // The price is that of the catalogue's product: 250 with a quantity of 3 gives 750 to
            // pay.
            const int amount = Money::CheckedProduct(own->GetPrice(currency), quantity);
            // A free product skips the wallet call and still resolves with the chosen currency.
            if (amount == 0) {
                return Result::Resolved(std::make_pair(own, Payment{currency, 0}));
            }
            // The Payment is made only after the wallet call resolves. If that call fails, the
            // rejection carries no payment and no refund is attempted.
            return MoneyController::MockPayment(currency, amount)
                .Then([own, currency, amount](const WalletView&) {
                    return std::make_pair(own, Payment{currency, amount});
                });
        });
}

// Rejects the result after reporting the failed purchase.
template <class T>
Platform::Promise<T> FailBuy(const std::string& productId, const std::exception_ptr& error) {
    // Both ways of buying end here from their last Catch, so a failed check, a failed payment and
    // a failure after the payment are reported by the same event. The original error is then
    // passed on to the caller.
    ShopEvents::FailBuy(productId, Engine::ExceptionMessage(error));
    return Platform::Promise<T>::Rejected(error);
}

// The simulated holding of one product while a list of references is checked.
struct Planned {
    // Null in an entry the map has just created, which is how the plan knows it must still fill in
    // the starting quantity.
    ShopProductPtr product;
    // Starts at the real quantity and follows the references one by one, while the product itself
    // stays unchanged.
    int quantity = 0;
};

// Looks at the category the product points to, then at the catalogue's entry for its category id.
// When neither is found the answer is false, so the product may be held only once.
bool MultiOwnershipOf(const ShopCataloguePtr& catalogue, const ShopProductPtr& product) {
    ShopCategoryPtr category = product->Category();
    if (!category) {
        category = catalogue->Catalogue.Get(CategoryOf(product));
    }
    return category && category->MultiOwnership;
}

// Resolves every reference's product, in order.
Platform::Promise<Products> ResolveAll(const ShopController::References& refs, std::size_t index,
                                       std::shared_ptr<Products> found) {
    // The recursion ends here; an empty list of references resolves at once with an empty list of
    // products.
    if (index >= refs.size()) {
        return Platform::Promise<Products>::Resolved(*found);
    }
    // A missing reference is refused, not skipped, because the caller pairs the product at
    // position i with the reference at position i.
    if (!refs[index]) {
        return Refused<Products>("A product reference is missing");
    }
    // The list is captured by value because the step may run after the caller's own list is gone;
    // the found products are shared, so each step adds to the same vector.
    return refs[index]->GetShopProduct(false).Then(
        [refs, index, found](const ShopProductPtr& product) {
            if (!product) {
                throw std::runtime_error("The shop product was not found");
            }
            found->push_back(product);
            return ResolveAll(refs, index + 1, found);
        });
}

// Applies the references one after the other (each waits for the previous one).
Platform::Promise<Products> ApplyInTurn(const ShopCataloguePtr& catalogue,
                                        const ShopController::References& refs,
                                        CURRENCY compensationCurrency,
                                        std::shared_ptr<Products> products, std::size_t index) {
    // When the references are used up, the shared list holds what all the steps added, along with
    // anything it contained at the start.
    if (index >= refs.size()) {
        return Platform::Promise<Products>::Resolved(*products);
    }
    // The next reference starts only after this one has resolved. A rejection skips the rest and
    // goes to the caller, which puts the quantities back.
    return catalogue->AddProductQuantity(*refs[index], false, compensationCurrency, true)
        .Then([=](const ShopProductPtr& product) {
            // A step that yields no product adds nothing, so the resulting list can be shorter
            // than the references.
            if (product) {
                products->push_back(product);
            }
            return ApplyInTurn(catalogue, refs, compensationCurrency, products, index + 1);
        });
}

}  // namespace

// --- start-up and reads ---

Platform::Promise<ShopCataloguePtr> ShopController::Init() {
    return ShopSDK::Init(false);
}

Platform::Promise<ShopCataloguePtr> ShopController::GetCatalogue(bool forceReset) {
    return ShopSDK::GetCatalogue(false, forceReset, false);
}

// Makes the same call as GetCatalogue(true).
Platform::Promise<ShopCataloguePtr> ShopController::SyncCatalogue() {
    return ShopSDK::GetCatalogue(false, true, false);
}

Platform::Promise<ShopSDK::Categories> ShopController::GetCategories() {
    return ShopSDK::GetCategories(false);
}

Platform::Promise<ShopCategoryPtr> ShopController::GetCategory(const std::string& categoryId) {
    return ShopSDK::GetCategory(categoryId, false);
}

Platform::Promise<ShopProductPtr> ShopController::GetProduct(const std::string& categoryId,
                                                             const std::string& productId) {
    return ShopSDK::GetProduct(categoryId, productId, false);
}

Platform::Promise<ShopController::ProductMap> ShopController::GetMineCategory(
    const std::string& categoryId) {
    return GetCategory(categoryId).Then([](const ShopCategoryPtr& category) {
        return category->GetOwnedProducts();
    });
}

Platform::Promise<Products> ShopController::GetProductsByLevelAndCategory(
    const std::string& categoryId, int levelShopProduct) {
    return GetCategory(categoryId).Then([levelShopProduct](const ShopCategoryPtr& category) {
        Products products;
        for (const auto& [id, product] : category->Products) {
            // Compared as numbers, so a level that is not in the enumeration gives an empty list
            // instead of an error.
            if (product && static_cast<int>(product->Level) == levelShopProduct) {
                products.push_back(product);
            }
        }
        return products;
    });
}

Platform::Promise<ShopProductPtr> ShopController::GetRandomShopProductByLevelAndCategory(
    const std::string& categoryId, int levelShopProduct) {
    return GetProductsByLevelAndCategory(categoryId, levelShopProduct)
        .Then([categoryId, levelShopProduct](const Products& products) {
            // This check has to come before the draw, since an empty list has no valid index.
            if (products.empty()) {
                throw std::runtime_error("Get random shopProduct : The category " + categoryId +
                                         " does not contain " + std::to_string(levelShopProduct) +
                                         " products");
            }
            // The number drawn is used directly as an index, so the upper bound must be exclusive:
            // with 3 products it has to be 0, 1 or 2.
            return products[static_cast<std::size_t>(
                Engine::Random::Range(0, static_cast<int>(products.size())))];
        });
}

Platform::Promise<Products> ShopController::GetCategoryAllActivated(const std::string& categoryId) {
    return GetCategory(categoryId).Then([](const ShopCategoryPtr& category) {
        return category->GetActiveProducts();
    });
}

Platform::Promise<ShopProductPtr> ShopController::GetCategoryActivated(
    const std::string& categoryId, const std::optional<std::string>& productId) {
    using Result = Platform::Promise<ShopProductPtr>;
    return GetCategoryAllActivated(categoryId)
        .Then([categoryId, productId](const Products& active) -> Result {
            // The first active product in the category's order wins, and productId is then
            // ignored.
            if (!active.empty()) {
                return Result::Resolved(active.front());
            }
            // The id is a fallback for a category with nothing active. Using it changes the
            // catalogue, since ActivateProduct sets the flag, saves and sends a request; a product
            // that is not owned is rejected there.
            if (!productId) {
                return Refused<ShopProductPtr>(NONE_ACTIVATED + categoryId);
            }
            return GetProduct(categoryId, *productId).Then(&ShopController::ActivateProduct);
        });
}

Platform::Promise<std::map<std::string, Products>> ShopController::GetAllActivated() {
    return GetCatalogue(false).Then([](const ShopCataloguePtr& catalogue) {
        std::map<std::string, Products> activated;
        for (const auto& [id, category] : catalogue->Catalogue) {
            // Categories without an id are left out because the result is keyed by it. A category
            // with nothing active still gets an entry, with an empty list.
            if (category && category->CategoryId) {
                activated[*category->CategoryId] = category->GetActiveProducts();
            }
            (void)id;
        }
        return activated;
    });
}

Platform::Promise<std::map<std::string, ShopProductPtr>> ShopController::GetActivated() {
    return GetAllActivated().Then([](const std::map<std::string, Products>& all) {
        std::map<std::string, ShopProductPtr> first;
        for (const auto& [id, products] : all) {
            // Unlike in GetAllActivated, a category with nothing active has no entry here, so
            // callers need to look for the key before using it.
            if (!products.empty()) {
                first[id] = products.front();
            }
        }
        return first;
    });
}

Platform::Promise<ShopProductPtr> ShopController::ActivateProduct(
    const ShopProductPtr& shopProduct) {
    if (!shopProduct) {
        return Refused<ShopProductPtr>(ACTIVATE_NOT_OWNED);
    }
    // The rule and the flag apply to the catalogue's own product, whatever object was passed.
    return GetProduct(CategoryOf(shopProduct), IdOf(shopProduct))
        .Then([](const ShopProductPtr& own) {
            // A quantity of 0 means not owned, even though the product exists in the catalogue.
            if (!own || own->Quantity <= 0) {
                throw std::runtime_error(ACTIVATE_NOT_OWNED);
            }
            return GetCategory(CategoryOf(own)).Then([own](const ShopCategoryPtr& category) {
                const int mode = category->MultiActivations;
                // Mode 1 leaves the other active products alone, so there is nothing to look up.
                if (mode != 1) {
                    const Products active = category->GetActiveProducts();
                    if (!active.empty()) {
                        // The product itself counts among the active ones, so in mode 2 activating
                        // it a second time is refused too.
                        if (mode == 2) {
                            throw std::runtime_error(MULTI_ACTIVATIONS_REFUSED);
                        }
                        // An unknown mode is reported only when something is already active; with
                        // nothing active the first activation goes through.
                        if (mode != 3) {
                            throw std::runtime_error(MULTI_ACTIVATION_UNKNOWN +
                                                     std::to_string(mode));
                        }
                        // In mode 3 this also switches off the product being activated if it was
                        // active, so its flag has to be set after the loop.
                        for (const auto& product : active) {
                            product->Activated = false;
                        }
                    }
                }
                own->Activated = true;
                return GetCatalogue(false).Then([own](const ShopCataloguePtr& catalogue) {
                    // The change is saved before the request goes out, so it holds locally even if
                    // the request fails.
                    catalogue->Save(false);
                    SendForProduct(ACTIVATE_ROUTE, ProductParameters(CategoryOf(own), IdOf(own)),
                                   true);
                    // Resolves the catalogue's product, which may be a different object from the
                    // one passed in.
                    return own;
                });
            });
        });
}

Platform::Promise<ShopCataloguePtr> ShopController::LoadStartingInventory() {
    using Result = Platform::Promise<ShopCataloguePtr>;
    return GamingCloud::ApplicationController::GetSelectedApplication(false).Then(
        [](const GamingCloud::ApplicationRef& application) {
            return ShopSDK::GetCatalogue(false, false, true)
                .Then([application](const ShopCataloguePtr& catalogue) -> Result {
                    // Without an application or a shop module there is no pack to give, and the
                    // catalogue is returned as it is.
                    if (!application || !application->ModulesConfig.contains("shop")) {
                        return Result::Resolved(catalogue);
                    }
                    // A value under this key shows that the pack was already applied, so later
                    // calls change nothing.
                    if (DataCache::GetValue(ShopSDK::STARTING_INVENTORY_KEY, nullptr)) {
                        return Result::Resolved(catalogue);
                    }
                    const JSONObjectRef& module = application->ModulesConfig.at("shop");
                    // The module entry may be present but null, and the setting may be absent;
                    // both end as an empty pack id.
                    const JSONNodeRef pack = module ? module->Get("starting_inventory") : nullptr;
                    const std::string packId = pack ? pack->Value() : std::string();
                    // A shop module that names no pack is treated as an error, unlike the absence
                    // of the module itself.
                    if (packId.empty()) {
                        return Refused<ShopCataloguePtr>(NO_STARTING_PACK);
                    }
                    return ShopSDK::GetProduct<ShopProductPack>(PACKS_CATEGORY, packId, false)
                        .Then([catalogue, packId](const ShopProductPackPtr& starting) {
                            if (!starting) {
                                throw std::runtime_error(NO_STARTING_PACK);
                            }
                            // One promise per entry of the pack; the entries are started without
                            // waiting for each other, and null ones are skipped.
                            std::vector<Platform::Promise<ShopProductPtr>> settings;
                            for (const auto& ref : starting->Content) {
                                if (ref) {
                                    settings.push_back(
                                        catalogue->SetProductQuantity(*ref, CURRENCY::NONE));
                                }
                            }
                            return Platform::All(settings).Then(
                                [catalogue, packId](const Products&) {
                                    // Written only after every quantity has been set. A failure
                                    // before this point leaves the key out, so the next call tries
                                    // the pack again.
                                    DataCache::CacheValueText(ShopSDK::STARTING_INVENTORY_KEY,
                                                              packId, -1, TIME_UNIT::Milliseconds);
                                    return catalogue;
                                });
                        });
                });
        });
}

// --- buying, unlocking and quantities ---

Platform::Promise<ShopProductPtr> ShopController::Buy(const ShopProductPtr& shopProduct,
                                                      CURRENCY currency, int quantity) {
    using Result = Platform::Promise<ShopProductPtr>;
    if (!shopProduct) {
        return Refused<ShopProductPtr>("No product to buy");
    }
    // Copied now because the event handlers below run after this method has returned.
    const std::string productId = IdOf(shopProduct);
    // Reported before the checks, so a refused purchase shows up as an attempt followed by a
    // failure.
    ShopEvents::TryBuy(productId);
    return CheckAndPay(shopProduct, currency, quantity)
        .Then([productId, currency, quantity](const std::pair<ShopProductPtr, Payment>& paid) {
            ShopEvents::Bought(productId);
            const ShopProductPtr own = paid.first;
            const Payment payment = paid.second;
            return GetCatalogue(false)
                .Then([own, quantity](const ShopCataloguePtr& catalogue) {
                    auto ref = own->GetProductRef();
                    // The reference carries the units to add, not the new total: buying 2 with 3
                    // held puts 2 here.
                    ref->Quantity = quantity;
                    return catalogue->AddProductQuantity(*ref, true, CURRENCY::NONE, false);
                })
                .Then(
                    [own, currency, quantity](const ShopProductPtr& bought) {
                        // A store purchase does not go through the buy route here; for the other
                        // currencies the request follows the local change and is not waited for.
                        if (currency != CURRENCY::IAP) {
                            SendForProducts(BUY_ROUTE, BuyParameters(own, currency, quantity),
                                            true);
                        }
                        return bought;
                    },
                    [payment, productId](const std::exception_ptr& error) -> Result {
                        // Reached only when a step after the payment failed. A failed check or
                        // payment skips this handler, so money that was never taken is not given
                        // back.
                        Refund(payment, productId);
                        return Result::Rejected(error);
                    });
        })
        .Catch([productId](const std::exception_ptr& error) {
            return FailBuy<ShopProductPtr>(productId, error);
        });
}

Platform::Promise<Products> ShopController::BuyUnique(const ShopProductPtr& shopProduct,
                                                      CURRENCY currency, int quantity) {
    using Result = Platform::Promise<Products>;
    if (!shopProduct) {
        return Refused<Products>("No product to buy");
    }
    const std::string productId = IdOf(shopProduct);
    ShopEvents::TryBuy(productId);
    return CheckAndPay(shopProduct, currency, quantity)
        .Then([productId, currency, quantity](const std::pair<ShopProductPtr, Payment>& paid) {
            ShopEvents::Bought(productId);
            const Payment payment = paid.second;
            // Unlike Buy, this adds no units before the request. The purchase resolves only when
            // the answer has arrived and its products are merged, so the caller sees the products
            // the answer named.
            return DataLoader::GetList<ShopProduct>(
                       BUY_ROUTE, "products", BuyParameters(paid.first, currency, quantity),
                       std::nullopt, true, std::nullopt, false, false, false, true, nullptr,
                       kCacheHours, TIME_UNIT::Hours)
                .Then([](const DataLoader::RecordList<ShopProduct>& answer) {
                    return UpdateProducts(Products(answer.begin(), answer.end()));
                })
                .Then([](const Products& products) { return products; },
                      [payment, productId](const std::exception_ptr& error) -> Result {
                          // The payment was taken before the request, so it has to be returned
                          // when no purchase comes of it. For a store purchase this only logs a
                          // warning.
                          Refund(payment, productId);
                          return Result::Rejected(error);
                      });
        })
        .Catch([productId](const std::exception_ptr& error) {
            return FailBuy<Products>(productId, error);
        });
}

Platform::Promise<ShopProductPtr> ShopController::UseProduct(const ShopProductPtr& shopProduct,
                                                             int quantity) {
    if (!shopProduct) {
        return Refused<ShopProductPtr>("No product to use");
    }
    if (quantity < 1) {
        return Refused<ShopProductPtr>(QUANTITY_BELOW_1);
    }
    return GetProduct(CategoryOf(shopProduct), IdOf(shopProduct))
        .Then([quantity](const ShopProductPtr& own) {
            // Refuses the whole use when too few units are held; with 3 held, using 4 changes
            // nothing.
            if (!own || own->Quantity < quantity) {
                throw std::runtime_error(CONSUME_MORE_THAN_OWNED);
            }
            return GetCatalogue(false)
                .Then([own, quantity](const ShopCataloguePtr& catalogue) {
                    auto ref = own->GetProductRef();
                    // Using units is an addition with a negative number: with 3 held, using 2 adds
                    // -2 and leaves 1.
                    ref->Quantity = -quantity;
                    return catalogue->AddProductQuantity(*ref, true, CURRENCY::NONE, false);
                })
                .Then([own](const ShopProductPtr& used) {
                    // Sent only after the catalogue has accepted the change, so a failed removal
                    // sends nothing.
                    SendForProduct(USE_ROUTE, ProductParameters(CategoryOf(own), IdOf(own)), true);
                    return used;
                });
        });
}

Platform::Promise<Products> ShopController::UpdateProducts(const Products& newProducts) {
    // The catalogue is fetched once for the whole list, and the merges are started without waiting
    // for one another.
    return GetCatalogue(false).Then([newProducts](const ShopCataloguePtr& catalogue) {
        std::vector<Platform::Promise<ShopProductPtr>> merges;
        for (const auto& product : newProducts) {
            // Null entries are skipped, so the result can have fewer products than the argument.
            if (product) {
                merges.push_back(catalogue->AddProduct(product, false));
            }
        }
        return Platform::All(merges);
    });
}

Platform::Promise<ShopProductPtr> ShopController::SetShopProductQuantity(
    const std::string& categoryId, const std::string& productId, int quantity,
    CURRENCY compensationCurrency) {
    // Zero is allowed here, unlike in UnlockShopProduct, because this sets the quantity to hold
    // and not a number of units to add.
    if (quantity < 0) {
        return Refused<ShopProductPtr>(QUANTITY_BELOW_0);
    }
    const ShopProductRefPtr ref = ShopProductRef::Create(categoryId, productId, quantity);
    return GetCatalogue(false).Then(
        [ref, quantity, compensationCurrency](const ShopCataloguePtr& catalogue) {
            return ref->GetShopProduct(false).Then(
                [catalogue, quantity, compensationCurrency](const ShopProductPtr& product) {
                    // The result of the setting is dropped and the catalogue's product is returned
                    // in its place. No request is sent from here.
                    return catalogue->TrySetProductQuantity(product, quantity, compensationCurrency)
                        .Then([product](const OfferedProductPtr&) { return product; });
                });
        });
}

Platform::Promise<ShopProductPtr> ShopController::SetShopProductQuantity(
    const ShopProductPtr& shopProduct, int quantity, CURRENCY compensationCurrency) {
    if (!shopProduct) {
        return Refused<ShopProductPtr>("No product to set");
    }
    // Only the ids of the passed object are used, so its own quantity plays no part, and the
    // promise resolves the product found under those ids.
    return SetShopProductQuantity(CategoryOf(shopProduct), IdOf(shopProduct), quantity,
                                  compensationCurrency);
}

Platform::Promise<OfferedProductPtr> ShopController::UnlockShopProduct(
    const std::string& categoryId, const std::string& productId, int quantity,
    CURRENCY compensationCurrency) {
    // Unlocking only adds units; removing them goes through UseProduct or by setting a quantity.
    if (quantity <= 0) {
        return Refused<OfferedProductPtr>(QUANTITY_BELOW_1);
    }
    const ShopProductRefPtr ref = ShopProductRef::Create(categoryId, productId, quantity);
    return GetCatalogue(false)
        .Then([ref, quantity, compensationCurrency](const ShopCataloguePtr& catalogue) {
            return ref->GetShopProduct(false).Then([catalogue, quantity, compensationCurrency](
                                                       const ShopProductPtr& product) {
                // The currency goes along for the case where the product cannot take more units.
                // The result is an offered product, which callers wanting the product itself have
                // to resolve.
                return catalogue->TryAddProductQuantity(product, quantity, compensationCurrency);
            });
        })
        .Then([categoryId, productId, quantity](const OfferedProductPtr& offered) {
            // Built from the ids and the quantity that were asked for, not from what the catalogue
            // made of them.
            auto parameters = ProductParameters(categoryId, productId);
            parameters->Add("quantity", JSONNodeRef(quantity));
            SendForProduct(UNLOCK_ROUTE, parameters, true);
            return offered;
        });
}

Platform::Promise<ShopProductPtr> ShopController::AddShopProductQuantity(
    const std::string& categoryId, const std::string& productId, int quantity,
    CURRENCY compensationCurrency) {
    // The product is looked up from the offer, so this resolves whatever product the offer refers
    // to.
    return UnlockShopProduct(categoryId, productId, quantity, compensationCurrency)
        .Then([](const OfferedProductPtr& offered) { return offered->GetShopProduct(false); });
}

Platform::Promise<ShopProductPtr> ShopController::AddShopProductQuantity(
    const ShopProductPtr& shopProduct, int quantity, CURRENCY compensationCurrency) {
    if (!shopProduct) {
        return Refused<ShopProductPtr>("No product to add");
    }
    // Resolves with the object the caller passed, while the units are added to the product found
    // by its ids.
    return UnlockShopProduct(CategoryOf(shopProduct), IdOf(shopProduct), quantity,
                             compensationCurrency)
        .Then([shopProduct](const OfferedProductPtr&) { return shopProduct; });
}

Platform::Promise<Products> ShopController::UnlockMultipleShopProducts(
    const References& listShopProductRefs, CURRENCY compensationCurrency) {
    return GetCatalogue(false)
        .Then([listShopProductRefs, compensationCurrency](const ShopCataloguePtr& catalogue) {
            return UnlockMultipleShopProductSequential(catalogue, listShopProductRefs,
                                                       compensationCurrency);
        })
        .Then([listShopProductRefs](const Products& products) {
            // The list is written out only after every reference has been applied, so a refused
            // list sends nothing.
            auto refs = JSONArray::Create();
            for (const auto& ref : listShopProductRefs) {
                if (ref) {
                    refs->Add(JSONNodeRef(ref->ToJSON()));
                }
            }
            auto parameters = JSONObject::Create();
            parameters->Add("products", JSONNodeRef(refs));
            // One request covers the whole list, instead of one for each reference.
            SendForProducts(UNLOCK_MULTIPLE_ROUTE, parameters, false);
            return products;
        });
}

Platform::Promise<Products> ShopController::UnlockMultipleShopProductSequential(
    const ShopCataloguePtr& catalogue, const References& listShopProductRefs,
    CURRENCY compensationCurrency, const std::shared_ptr<Products>& shopProducts, int index) {
    if (!catalogue) {
        return Refused<Products>(ShopSDK::NO_CATALOGUE);
    }
    // A negative index counts as 0 and one past the end gives an empty list. With 5 references,
    // index 2 leaves the last three and index 9 leaves none.
    const std::size_t first = index < 0 ? 0 : static_cast<std::size_t>(index);
    const References refs(listShopProductRefs.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                            first, listShopProductRefs.size())),
                          listShopProductRefs.end());
    // A list passed in is added to, so the results can follow those of earlier references.
    auto products = shopProducts ? shopProducts : std::make_shared<Products>();
    // First every reference is checked on a plan of the holdings, so that nothing changes
    // unless all of them can be applied.
    return ResolveAll(refs, 0, std::make_shared<Products>()).Then([=](const Products& resolved) {
        // Keyed by the product object, so several references to the same product are counted
        // together and not each against the starting quantity.
        std::map<const ShopProduct*, Planned> plan;
        for (std::size_t i = 0; i < refs.size(); ++i) {
            const ShopProductPtr& product = resolved[i];
            Planned& planned = plan[product.get()];
            // Only the first reference to a product reads its real quantity; later ones go on from
            // the planned one.
            if (!planned.product) {
                planned = {product, product->Quantity};
            }
            // References may carry negative quantities, and the order counts: with 1 held, +2 then
            // -4 gives 3, then -1, and the list is refused.
            const int total = Money::CheckedSum(planned.quantity, refs[i]->Quantity);
            if (total < 0) {
                throw std::runtime_error(QUANTITY_BELOW_0);
            }
            // Totals of 0 and 1 suit every product; more needs a category with multiple ownership.
            // Otherwise the plan keeps its quantity: with 1 held, a further +1 would make 2, so
            // the plan stays at 1.
            if (total < 2 || MultiOwnershipOf(catalogue, product)) {
                planned.quantity = total;
            } else if (compensationCurrency != CURRENCY::NONE && !HasWallet(compensationCurrency)) {
                // Found out here, a currency without a wallet refuses the list before anything has
                // changed. NONE passes, as it asks for no compensation.
                throw std::invalid_argument("No wallet holds " +
                                            CurrencyName(compensationCurrency));
            }
        }
        // Taken after the whole plan has passed and before the first change, since the quantities
        // are overwritten from then on.
        std::vector<std::pair<ShopProductPtr, int>> before;
        for (const auto& [key, planned] : plan) {
            before.emplace_back(planned.product, planned.product->Quantity);
        }
        return ApplyInTurn(catalogue, refs, compensationCurrency, products, 0)
            .Then(
                [catalogue](const Products& applied) {
                    // Saved once for the whole list, after the last reference has been applied.
                    catalogue->Save(false);
                    return applied;
                },
                [before](const std::exception_ptr& error) -> Platform::Promise<Products> {
                    // Not foreseen by the plan: the holdings go back as they were.
                    for (const auto& [product, quantity] : before) {
                        // Every product of the plan is written back, including those not reached
                        // yet, for which the value is simply the same.
                        product->Quantity = quantity;
                    }
                    // The caller gets the error of the step that failed, and the request for the
                    // list is not sent.
                    return Platform::Promise<Products>::Rejected(error);
                });
    });
}

}  // namespace Vorlin::Services::Shop
