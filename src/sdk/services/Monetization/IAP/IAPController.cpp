/*
 * Purchases run through store callbacks here. InitializePurchasing describes the products to the
 * store and registers this object as listener; OnInitialized later hands over the two store
 * objects that BuyProductID and ConsumeProductID need. A delivered purchase enters
 * ProcessPurchase, which runs the PurchaseCompleted listeners and answers the store with Complete
 * or Pending. While they run, processing_ names the product, so that a ConsumeProductID call made
 * by a listener leaves the finishing to that answer.
 */
#include "sdk/services/Monetization/IAP/IAPController.h"

#include <charconv>
#include <exception>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "platform/engine/Log.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Monetization/IAP/StoreProducts.h"
#include "sdk/toolkit/Extensions/TextTrim.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Monetization::IAP {
namespace {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONNodeRef;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::LogSource;
using Tools::ShellLog;

constexpr const char* kNotInitialized = "BuyProductID FAIL. Not initialized.";
constexpr const char* kNotAvailable =
    "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
    "purchase";
constexpr const char* kNoRestore = "This plateform does not support the restore purchases.";

// The object a text decodes to; null when it is empty, not JSON or not an object.
JSONObjectRef DecodeObject(std::string_view text) {
    // A std::exception from the parser or the conversion becomes a null reference, so
    // ProcessPurchase needs one test for the receipt and one for the payload inside it.
    try {
        return JSONNode::Parse(text).As<JSONObject>();
    } catch (const std::exception&) {
        return {};
    }
}

// The price text as a number, when all of it (blanks aside) is one.
std::optional<double> ParsePrice(std::string_view text) {
    // std::from_chars does not skip leading blanks, and trailing ones would leave end short of the
    // text's end, so both are cut off first.
    text = Tools::Extensions::TrimBlanks(text);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed. "$4.99" fails with an error at the first character; "4,99" parses as
    // 4 without an error, but end stops at the comma. Either gives nullopt, while "4.99" gives
    // 4.99. The point is the decimal mark whatever the locale.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

Platform::ProductType Convert(IAPConfigType type) {
    switch (type) {
        case IAPConfigType::CONSOMABLE:
            return Platform::ProductType::Consumable;
        case IAPConfigType::NON_CONSOMABLE:
            return Platform::ProductType::NonConsumable;
        case IAPConfigType::AUTO_RENEW_SUB:
        case IAPConfigType::NON_RENEW_SUB:
            return Platform::ProductType::Subscription;
    }
    // Reached when the value matches no enumerator, as after a cast from an integer.
    return Platform::ProductType::NonConsumable;
}

// Products are registered under their bundle id, so that is the id BuyProductID looks up and the
// events carry, not the configured name.
Platform::ConfigurationBuilder& AddToBuilder(const IAPProduct& product,
                                             Platform::ConfigurationBuilder& builder) {
    switch (product.Type()) {
        case IAPConfigType::AUTO_RENEW_SUB:
        case IAPConfigType::NON_RENEW_SUB:
            return builder.AddProduct(
                product.GetBundleId(), Platform::ProductType::Subscription,
                {{Platform::StoreName::AppleAppStore, product.appleSubscription},
                 {Platform::StoreName::GooglePlay, product.androidSubscription}});
        case IAPConfigType::CONSOMABLE:
            return builder.AddProduct(product.GetBundleId(), Platform::ProductType::Consumable);
        // NON_CONSOMABLE and unknown values both land here, in step with what Convert returns for
        // them.
        default:
            return builder.AddProduct(product.GetBundleId(), Platform::ProductType::NonConsumable);
    }
}

void IAPController::OnInitialized(std::shared_ptr<Platform::StoreController> controller,
                                  std::shared_ptr<Platform::StoreExtensionProvider> extensions) {
    ShellLog::Log(LogSource::IAP, "Resolve: OnInitialized: PASS");
    // Both pointers are stored before the event, because its listeners may buy at once and
    // IsInitialized tests the two.
    _storeController = std::move(controller);
    _storeExtensionProvider = std::move(extensions);
    ControllerInitialized.Emit();
}

// The store pointers are left as they are, so after a first failure IsInitialized stays false and
// InitializePurchasing can be called again.
void IAPController::OnInitializeFailed(Platform::InitializationFailureReason reason) {
    ShellLog::Log(LogSource::IAP, "Resolve: OnInitializeFailed: reason: " +
                                      std::string(Platform::ToString(reason)));
    ControllerInitializedFailed.Emit(reason);
}

// The return value decides the purchase's fate in the store, so every early exit answers Pending.
// The receipt is JSON whose "Payload" is itself JSON text, hence the two decoding steps.
Platform::PurchaseProcessingResult IAPController::ProcessPurchase(
    const Platform::PurchaseEventArgs& purchase) {
    const Platform::Product& product = purchase.purchasedProduct;
    const std::string& productId = product.definition.id;
    const JSONObjectRef receipt = DecodeObject(product.receipt);
    if (!receipt) {
        // Nothing to grant it on: the store keeps it.
        ShellLog::LogError(LogSource::IAP, "The purchase of " + productId +
                                               " has no receipt: it stays pending with the store");
        PurchaseFailed.Emit(productId, "No receipt");
        return Platform::PurchaseProcessingResult::Pending;
    }
    const std::string payload = receipt["Payload"].ToText();

    // The earlier value is kept and put back rather than cleared: if a listener causes another
    // purchase to be processed inside this one, the outer product is marked again when the inner
    // call ends.
    auto previous = std::exchange(processing_, productId);
    try {
        PurchaseCompleted.Emit(productId);
    } catch (...) {
        // Without this, a later ConsumeProductID for the same product would still take it for one
        // in progress and return true without finishing anything.
        processing_ = std::move(previous);
        ShellLog::LogError(LogSource::IAP, "The purchase of " + productId +
                                               " stays pending with the store: " +
                                               Engine::ExceptionMessage(std::current_exception()));
        return Platform::PurchaseProcessingResult::Pending;
    }
    processing_ = std::move(previous);

    // A payload that is not a JSON object skips the analytics report but not the Complete answer,
    // since the listeners have already accepted the purchase.
    if (const JSONObjectRef decoded = DecodeObject(payload)) {
        // The store's price text when it reads as a number, else its price as a number.
        const double price = ParsePrice(product.metadata.localizedPriceString)
                                 .value_or(product.metadata.localizedPrice);
        CompletedAndroidPurchase(productId, product.metadata.isoCurrencyCode, 1, price,
                                 decoded["json"].ToText(), decoded["signature"].ToText());
    }
    return Platform::PurchaseProcessingResult::Complete;
}

// Listeners get the reason as its text name. IAPManager compares that text with
// "DuplicateTransaction", so changing its form here would break the match.
void IAPController::OnPurchaseFailed(const Platform::Product& product,
                                     Platform::PurchaseFailureReason reason) {
    const std::string name(Platform::ToString(reason));
    ShellLog::Log(LogSource::IAP,
                  "FAILED. Not purchasing product: " + product.definition.id + " reason: " + name);
    PurchaseFailed.Emit(product.definition.id, name);
}

void IAPController::InitializePurchasing(const std::vector<IAPProduct>& iapProducts) {
    if (IsInitialized()) {
        return;
    }
    // Starting from an empty builder keeps a repeated call after a failure from adding the same
    // products twice.
    _builder = Platform::ConfigurationBuilder();
    for (const auto& product : iapProducts) {
        AddToBuilder(product, _builder);
    }
    // shared_from_this throws std::bad_weak_ptr unless a shared_ptr already owns the controller,
    // so this cannot run on a stack object or from the constructor.
    Platform::Vendors::Store().Initialize(shared_from_this(), _builder);
}

// The outcome arrives through events: the two refusals emit PurchaseFailed before this returns,
// while an accepted purchase is answered later by ProcessPurchase or OnPurchaseFailed.
void IAPController::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        PurchaseFailed.Emit(productId, kNotInitialized);
        return;
    }
    // The collection stays in a local for as long as the pointer taken from it is used.
    const auto products = _storeController->products();
    const Platform::Product* product = products.WithID(productId);
    if (product == nullptr || !product->availableToPurchase) {
        PurchaseFailed.Emit(productId, kNotAvailable);
        return;
    }
    ShellLog::Log(LogSource::IAP, "Purchasing product asychronously:", productId);
    _storeController->InitiatePurchase(productId);
}

bool IAPController::ConsumeProductID(const std::string& productId) {
    if (!IsInitialized()) {
        return false;
    }
    const auto product = ConsumableStoreProduct(*_storeController, productId);
    if (!product) {
        return false;
    }
    // An empty processing_ equals no id. While "coins" is being processed, consuming "coins"
    // returns true here, but consuming "gems" goes on to the store.
    if (processing_ == productId) {
        // The purchase is being processed: answering it Complete finishes it, after the save.
        return true;
    }
    _storeExtensionProvider->GooglePlay().FinishTransaction(productId, product->transactionID);
    return true;
}

// No EndRestoring follows, so a listener has to treat the false as the end of the restore.
void IAPController::RestorePurchases() {
    StartRestoring.Emit(false, std::make_exception_ptr(std::runtime_error(kNoRestore)));
}

bool IAPController::IsInitialized() const {
    return _storeController != nullptr && _storeExtensionProvider != nullptr;
}

JSONObjectRef IAPController::GetLocalizedInfos(const std::string& productId) {
    return StoreLocalizedInfos(_storeController.get(), productId);
}

void IAPController::CompletedAndroidPurchase(const std::string& productId,
                                             const std::string& currencyCode, int quantity,
                                             double unitPrice, const std::string& receipt,
                                             const std::string& signature) {
    ExternalServices::Analytics::AnalyticsCenter::SendTransaction(
        productId, currencyCode, quantity, unitPrice, std::nullopt, receipt, signature);
}

void IAPController::CompletedIosPurchase(const std::string& productId,
                                         const std::string& currencyCode, int quantity,
                                         double unitPrice, const std::string& transactionId,
                                         const std::string& receipt) {
    ExternalServices::Analytics::AnalyticsCenter::SendTransaction(
        productId, currencyCode, quantity, unitPrice, transactionId, receipt, std::nullopt);
}

}  // namespace Vorlin::Services::Monetization::IAP
