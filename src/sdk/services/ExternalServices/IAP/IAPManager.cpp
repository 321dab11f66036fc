/*
 * Connects the game's purchase requests to the platform store and turns the store's callbacks into
 * promises, signals and notifications. Init registers the products and hands the store a relay;
 * once the store answers, its controller and extensions go into process-wide state, which the
 * other operations check first. A buy records a promise under its product id before the store is
 * asked, and ProcessPurchase or OnPurchaseFailed later settles it. Purchases that arrive without a
 * waiting buy are processed all the same, just with no promise to settle.
 */
#include "sdk/services/ExternalServices/IAP/IAPManager.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Monetization/IAP/IAPController.h"
#include "sdk/services/Monetization/IAP/StoreProducts.h"
#include "sdk/toolkit/Events/ListenerPool.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::IAP {
namespace {

using Libs::JSON::JSONNode;
using Libs::JSON::JSONObject;
using Libs::JSON::JSONObjectRef;
using Tools::LogSource;
using Tools::ShellLog;
using Result = Platform::PurchaseProcessingResult;

constexpr const char* kNotInitialized = "BuyProductID FAIL. Not initialized.";
constexpr const char* kNotAvailable =
    "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
    "purchase";
constexpr const char* kNoRestore = "This plateform does not support the restore purchases.";

// Shared by the process and not held per service: a service constructed after the store came up
// finds the references here and counts as initialised.
struct ServiceState {
    IAPManager* current = nullptr;
    std::unique_ptr<IAPManager> made;
    // The store's references: the process's, once the store has initialised.
    std::shared_ptr<Platform::StoreController> m_StoreController;
    std::shared_ptr<Platform::StoreExtensionProvider> m_StoreExtensionProvider;
};

ServiceState& State() {
    // Reset is handed over as the hook, so the process-wide reset clears this state through it.
    return Tools::ProcessState<ServiceState, &IAPManager::Reset,
                               Tools::ResetStage::Instances>::Get();
}

// The object a text decodes to; null when it is empty, not JSON or not an object.
JSONObjectRef DecodeObject(const std::string& text) {
    try {
        // Parse failures end in the catch below, and a value of another kind gives a null
        // reference, so callers need a single null check.
        return JSONNode::Parse(text).As<JSONObject>();
    } catch (const std::exception&) {
        return {};
    }
}

void Post(const char* key, const Platform::Product& product) {
    Tools::EventListenerCenter::Default()->SetValueAndForceNotify<Platform::Product>(key, product);
}

}  // namespace

// The store keeps its listener weakly: this relay, which the service owns and cuts as it goes.
class IAPManager::Relay final : public Platform::StoreListener {
  public:
    explicit Relay(IAPManager* owner) : owner_(owner) {}
    // After this the store may still call the relay, but nothing reaches the destroyed service.
    void Cut() { owner_ = nullptr; }

    void OnInitialized(std::shared_ptr<Platform::StoreController> controller,
                       std::shared_ptr<Platform::StoreExtensionProvider> extensions) override {
        if (owner_ != nullptr) {
            owner_->OnInitialized(std::move(controller), std::move(extensions));
        }
    }
    void OnInitializeFailed(Platform::InitializationFailureReason reason) override {
        if (owner_ != nullptr) {
            owner_->OnInitializeFailed(reason);
        }
    }
    Result ProcessPurchase(const Platform::PurchaseEventArgs& purchase) override {
        // With no owner nothing has handled the purchase, so it is answered as pending and not as
        // complete.
        return owner_ != nullptr ? owner_->ProcessPurchase(purchase) : Result::Pending;
    }
    void OnPurchaseFailed(const Platform::Product& product,
                          Platform::PurchaseFailureReason reason) override {
        if (owner_ != nullptr) {
            owner_->OnPurchaseFailed(product, reason);
        }
    }

  private:
    IAPManager* owner_;
};

IAPManager::IAPManager() : relay_(std::make_shared<Relay>(this)) {
    // The latest service constructed becomes the current one, whether Instance made it or someone
    // else did.
    State().current = this;
}

IAPManager::~IAPManager() {
    relay_->Cut();
    // A newer service may have taken the place already; only the current one clears the pointer,
    // so destroying an old service does not hide its successor.
    if (State().current == this) {
        State().current = nullptr;
    }
}

IAPManager* IAPManager::Instance() {
    auto& state = State();
    if (state.current == nullptr && Engine::Application::isPlaying()) {
        // The constructor sets state.current, which is why the return below finds the new service
        // without an assignment here.
        state.made = std::make_unique<IAPManager>();
    }
    return state.current;
}

void IAPManager::Reset() {
    auto& state = State();
    // Moved out first, so state.made is already empty while the destructor runs and reads the same
    // state. A service that Instance did not make is only forgotten, not destroyed.
    auto made = std::move(state.made);
    made.reset();
    state.current = nullptr;
    state.m_StoreController.reset();
    state.m_StoreExtensionProvider.reset();
}

Platform::Promise<Platform::ConfigurationBuilder> IAPManager::Init(
    const std::vector<IAPProduct>& iapProducts) {
    IAPManager* service = Instance();
    if (service == nullptr) {
        return Platform::Promise<Platform::ConfigurationBuilder>::Rejected(
            std::runtime_error("IAPManager: the application is not running"));
    }
    // Once the store is up, or while it is starting, the products passed in are ignored: the first
    // list stays in force.
    if (service->IsInitialized()) {
        return Platform::Promise<Platform::ConfigurationBuilder>::Resolved(service->_builder);
    }
    if (service->initPrm && service->initPrm->IsPending()) {
        return *service->initPrm;
    }
    // Read earlier but never brought up (or its last attempt failed): it starts now.
    const Platform::Promise<Platform::ConfigurationBuilder> promise;
    // Stored before the store is asked, so that an answer arriving during the call already finds a
    // promise to settle.
    service->initPrm = promise;
    service->InitializePurchasing(iapProducts);
    return promise;
}

void IAPManager::InitializePurchasing(const std::vector<IAPProduct>& products) {
    if (IsInitialized()) {
        return;
    }
    // Starts from an empty configuration, so that a retry after a failure does not add the same
    // products twice.
    _builder = Platform::ConfigurationBuilder();
    for (const IAPProduct& product : products) {
        Monetization::IAP::AddToBuilder(product, _builder);
    }
    Platform::Vendors::Store().Initialize(relay_, _builder);
}

bool IAPManager::IsInitialized() const {
    const auto& state = State();
    return state.m_StoreController != nullptr && state.m_StoreExtensionProvider != nullptr;
}

Platform::Promise<Result>* IAPManager::PendingBuy(const std::string& productId) {
    const auto found = completePrm.find(productId);
    // Settled promises stay in the map until the next buy of that product replaces them, so
    // finding an entry is not enough. For example, after a failed buy of "gems" the entry exists
    // but is no longer pending: this returns null and a new buy may start.
    return found != completePrm.end() && found->second.IsPending() ? &found->second : nullptr;
}

Platform::Promise<Result> IAPManager::BuyProductID(const std::string& productId) {
    if (!IsInitialized()) {
        return Platform::Promise<Result>::Rejected(std::runtime_error(kNotInitialized));
    }
    // Two quick buys of one product lead to a single InitiatePurchase, and both callers hold the
    // same promise.
    if (Platform::Promise<Result>* pending = PendingBuy(productId)) {
        ShellLog::LogWarning(LogSource::IAP, "Buy PENDING", productId);
        return *pending;
    }
    const Platform::Promise<Result> promise;
    const auto products = State().m_StoreController->products();
    const Platform::Product* product = products.WithID(productId);
    // Rejected before the promise enters the map, so a product that cannot be bought leaves no
    // entry behind.
    if (product == nullptr || !product->availableToPurchase) {
        promise.Reject(std::runtime_error(kNotAvailable));
        return promise;
    }
    // Must come before InitiatePurchase: the store may answer within that call, and the answer
    // looks the promise up here. A settled entry from an earlier buy is overwritten.
    completePrm.insert_or_assign(productId, promise);
    ShellLog::Log(LogSource::IAP, "Purchasing product asychronously:", productId);
    // Keeps the store's controller alive through the call: a listener may reset the service.
    const auto controller = State().m_StoreController;
    controller->InitiatePurchase(productId);
    return promise;
}

bool IAPManager::ConsumeProductID(const std::string& productId) {
    if (!IsInitialized()) {
        return false;
    }
    const auto& state = State();
    // The product supplies the transaction id that the Google Play extension needs to finish the
    // purchase.
    const auto product =
        Monetization::IAP::ConsumableStoreProduct(*state.m_StoreController, productId);
    if (!product) {
        return false;
    }
    state.m_StoreExtensionProvider->GooglePlay().FinishTransaction(productId,
                                                                   product->transactionID);
    return true;
}

Platform::Promise<bool> IAPManager::RestorePurchases() {
    return Platform::Promise<bool>::Rejected(std::runtime_error(kNoRestore));
}

JSONObjectRef IAPManager::GetLocalizedInfos(const std::string& productId) {
    // A null controller stands for "not initialised", so the helper covers that case along with
    // the unknown product.
    return Monetization::IAP::StoreLocalizedInfos(
        IsInitialized() ? State().m_StoreController.get() : nullptr, productId);
}

void IAPManager::CompletedAndroidPurchase(const std::string& productId,
                                          const std::string& currencyCode, int quantity,
                                          double unitPrice, const std::string& receipt,
                                          const std::string& signature) {
    // The empty optional takes the place of the transaction id; on the iOS path below it takes the
    // place of the signature.
    Analytics::AnalyticsCenter::SendTransaction(productId, currencyCode, quantity, unitPrice,
                                                std::nullopt, receipt, signature);
}

void IAPManager::CompletedIosPurchase(const std::string& productId, const std::string& currencyCode,
                                      int quantity, double unitPrice,
                                      const std::string& transactionId,
                                      const std::string& receipt) {
    Analytics::AnalyticsCenter::SendTransaction(productId, currencyCode, quantity, unitPrice,
                                                transactionId, receipt, std::nullopt);
}

void IAPManager::OnInitialized(std::shared_ptr<Platform::StoreController> controller,
                               std::shared_ptr<Platform::StoreExtensionProvider> extensions) {
    ShellLog::Log(LogSource::IAP, "OnInitialized: PASS");
    auto& state = State();
    // Both references are stored before the promise resolves, so that code continuing from Init
    // already sees IsInitialized as true and can buy at once.
    state.m_StoreController = std::move(controller);
    state.m_StoreExtensionProvider = std::move(extensions);
    if (initPrm && initPrm->IsPending()) {
        initPrm->Resolve(_builder);
    }
}

void IAPManager::OnInitializeFailed(Platform::InitializationFailureReason reason) {
    const std::string message =
        "OnInitializeFailed InitializationFailureReason:" + std::string(Platform::ToString(reason));
    if (initPrm && initPrm->IsPending()) {
        // The rejected promise stays in initPrm but is no longer pending, so the next Init makes a
        // new one and tries again.
        initPrm->Reject(std::runtime_error(message));
    }
    ShellLog::Log(LogSource::IAP, message);
}

Result IAPManager::ProcessPurchase(const Platform::PurchaseEventArgs& purchase) {
    const Platform::Product& product = purchase.purchasedProduct;
    const std::string productId = product.definition.id;
    ShellLog::Log(LogSource::IAP, "Purchased:", productId);

    const JSONObjectRef receipt = DecodeObject(product.receipt);
    if (!receipt) {
        // Nothing proves the purchase: the buyer is told it failed and the store keeps it.
        ShellLog::LogError(LogSource::IAP, "The purchase of " + productId +
                                               " has no receipt: it stays pending with the store");
        if (Platform::Promise<Result>* pending = PendingBuy(productId)) {
            pending->Reject(std::runtime_error("No receipt"));
        }
        return Result::Pending;
    }
    // Listeners hear of the purchase first, then analytics, then the notification pool; the
    // buyer's promise is settled last. Code waiting on the promise can therefore rely on the
    // signal and the notification having gone out.
    purchasedCompleted.Emit(productId);
    // The payload is JSON text inside the receipt's JSON, hence the second decoding. Its "json"
    // and "signature" texts go to analytics with a quantity of 1. A receipt without such a payload
    // skips analytics, yet the purchase still completes.
    if (const JSONObjectRef payload = DecodeObject(receipt["Payload"].ToText())) {
        CompletedAndroidPurchase(productId, product.metadata.isoCurrencyCode, 1,
                                 product.metadata.localizedPrice, payload["json"].ToText(),
                                 payload["signature"].ToText());
    }
    Post(ProductPurchasedNotification, product);
    // Looked up only now, because the listeners above may have started or settled buys. No entry
    // is normal for a purchase that no caller is waiting for.
    if (Platform::Promise<Result>* pending = PendingBuy(productId)) {
        pending->Resolve(Result::Complete);
    }
    return Result::Complete;
}

void IAPManager::OnPurchaseFailed(const Platform::Product& product,
                                  Platform::PurchaseFailureReason reason) {
    // Posted even when no buy is waiting. As with a success, the notification goes out before the
    // promise is settled.
    Post(ProductPurchaseFailNotification, product);
    if (Platform::Promise<Result>* pending = PendingBuy(product.definition.id)) {
        pending->Reject(std::runtime_error(
            "OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
            "', PurchaseFailureReason: " + std::string(Platform::ToString(reason))));
    }
}

}  // namespace Vorlin::Services::ExternalServices::IAP
