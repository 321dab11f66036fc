/*
 * Game code names products by their configured names, and this manager maps them to bundle ids,
 * drives one controller and turns its events into promises. Init must run first: it fills the
 * product list, picks the store or editor controller and connects the handlers. BuyInApp and
 * RestorePurchases leave a pending promise that the On... handlers settle. Bought flags live in
 * _iapSaves and are written to the cache; when that fails for a purchase, OnPurchaseCompleted
 * throws so that the store keeps it.
 */
#include "sdk/services/Monetization/IAP/IAPManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SavedSettings.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/services/Monetization/IAP/IAPController.h"
#include "sdk/services/Monetization/IAP/IAPEditorController.h"
#include "sdk/services/Monetization/MonetizationConfig.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Monetization::IAP {
namespace {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Tools::LogSource;
using Tools::ShellLog;

// Compared with the reason text of PurchaseFailed, which IAPController takes from the platform's
// name for the failure.
constexpr const char* kDuplicateTransaction = "DuplicateTransaction";

struct ManagerState {
    // Not owning: it points to the manager constructed last, which may belong to someone other
    // than made.
    IAPManager* current = nullptr;
    // The manager Instance() made, when it made one.
    std::unique_ptr<IAPManager> made;
    IAPManager::ReplayedPurchaseHook replayedPurchase;
};

ManagerState& State() {
    return Tools::ProcessState<ManagerState, &IAPManager::Reset,
                               Tools::ResetStage::Instances>::Get();
}

// Gives an immediate refusal the same form as a later failure, so callers handle errors in one
// place.
template <class T>
Platform::Promise<T> Refused(const std::string& message) {
    return Platform::Promise<T>::Rejected(std::runtime_error(message));
}

}  // namespace

IAPManager::IAPManager() {
    State().current = this;
    // Without a runtime the cache is not read, and the manager starts with no bought flags.
    if (Engine::Runtime::Current() != nullptr) {
        _iapSaves = DataCache::GetOne<IAPSaves>(IAP_CACHE_KEY);
    }
    // Also covers a cache with no entry yet. The other methods use _iapSaves without a null test
    // and rely on this.
    if (!_iapSaves) {
        _iapSaves = std::make_shared<IAPSaves>();
    }
}

IAPManager::~IAPManager() {
    // A manager constructed after this one has already taken its place in current and must stay
    // registered.
    if (State().current == this) {
        State().current = nullptr;
    }
}

// Returns null when no manager exists and the application is not playing, so callers must test it.
// The constructor itself sets current, which is why the new object is not assigned here.
IAPManager* IAPManager::Instance() {
    auto& state = State();
    if (state.current == nullptr && Engine::Application::isPlaying()) {
        state.made = std::make_unique<IAPManager>();
    }
    return state.current;
}

void IAPManager::Reset() {
    auto& state = State();
    // Moved out first, so that made is already empty when the destructor runs and reads the same
    // state.
    auto made = std::move(state.made);
    made.reset();
    // Needed for a manager made elsewhere, which the lines above do not destroy.
    state.current = nullptr;
    state.replayedPurchase = nullptr;
}

void IAPManager::SetReplayedPurchaseHook(ReplayedPurchaseHook hook) {
    State().replayedPurchase = std::move(hook);
}

// Returns a pointer into _iapProducts, null when the name is unknown. Do not keep it across an
// addition to the list; Init does the adding.
const IAPProduct* IAPManager::FindProduct(const std::string& name) const {
    const auto found = std::find_if(_iapProducts.begin(), _iapProducts.end(),
                                    [&name](const auto& entry) { return entry.first == name; });
    return found != _iapProducts.end() ? &found->second : nullptr;
}

Platform::Promise<void> IAPManager::Init() {
    // Later calls share the first promise, even a rejected one, so calling Init again does not
    // retry a failed initialisation.
    if (_initPromise) {
        return *_initPromise;
    }
    const IAPConfig& config = MonetizationConfig::Instance().Iap();
    const auto add = [this](const std::string& name, IAPProduct product) {
        // Only names must be unique. Two names may share a bundle id, and the purchase handlers
        // loop over the whole list for that reason.
        if (FindProduct(name) != nullptr) {
            ShellLog::LogWarning(
                LogSource::IAP, "The iap name " + name + " is configured twice: the first is kept");
            return;
        }
        _iapProducts.emplace_back(name, std::move(product));
    };
    for (const IAPConfigProduct& entry : config.OtherProducts()) {
        Engine::Debug::Log(entry.Name());
        add(entry.Name(), IAPProduct(entry.Bundle(), entry.Type(), entry.Name()));
    }
    // Added last, so another product already configured under NOADS_NAME wins over this section.
    // An empty bundle means there is no such product.
    const NoAdsConfig noAds = config.NoAds();
    if (!noAds.Bundle().empty()) {
        add(NOADS_NAME, IAPProduct(noAds.Bundle(), noAds.Type(), NOADS_NAME));
    }
    // With nothing to sell, Init succeeds but no controller is made: IsInitialized stays false,
    // and BuyInApp and RestorePurchases are refused.
    if (_iapProducts.empty()) {
        _initPromise = Platform::Promise<void>::Resolved();
        return *_initPromise;
    }

    _initPromise = Platform::Promise<void>();
    // The editor mode has no store: its controller answers from the settings' editor values.
    std::shared_ptr<InterfaceIAPController> controller;
    if (Engine::Application::isEditor()) {
        controller =
            std::make_shared<Shell::VorlinSDK::Services::Monetization::IAP::IAPEditorController>(
                config.EditorConfig());
    } else {
        controller = std::make_shared<IAPController>();
    }
    // All handlers are connected before InitializePurchasing, because the editor controller with a
    // delay of 0 answers during that call and the event would be missed.
    connections_.push_back(
        controller->ControllerInitialized.Connect([this] { OnControllerInitialized(); }));
    connections_.push_back(controller->ControllerInitializedFailed.Connect(
        [this](Platform::InitializationFailureReason reason) {
            OnControllerInitializedFailed(reason);
        }));
    connections_.push_back(
        controller->StartRestoring.Connect([this](bool success, const std::exception_ptr& error) {
            OnStartRestoring(success, error);
        }));
    connections_.push_back(
        controller->EndRestoring.Connect([this](bool success) { OnEndRestoring(success); }));
    connections_.push_back(controller->PurchaseCompleted.Connect(
        [this](const std::string& productId) { OnPurchaseCompleted(productId); }));
    connections_.push_back(controller->PurchaseFailed.Connect(
        [this](const std::string& productId, const std::string& reason) {
            OnPurchaseFailed(productId, reason);
        }));
    // Set before the start, so that code run by the initialisation events can already buy through
    // the manager.
    _controller = controller;

    std::vector<IAPProduct> products;
    products.reserve(_iapProducts.size());
    for (const auto& entry : _iapProducts) {
        products.push_back(entry.second);
    }
    const Platform::Promise<void> promise = *_initPromise;
    controller->InitializePurchasing(products);
    return promise;
}

bool IAPManager::IsInitialized() const {
    return _controller != nullptr && _controller->IsInitialized();
}

Platform::Promise<bool> IAPManager::BuyInApp(const std::string& name) {
    const IAPProduct* product = FindProduct(name);
    if (product == nullptr || !_controller) {
        const std::string message =
            "Please send a correct iap name. " + name + " doesn't referenced";
        ShellLog::LogWarning(LogSource::IAP, message);
        return Refused<bool>(message);
    }
    // One purchase per name at a time. A second caller gets the stored promise itself, which
    // settles with the purchase and not with the consume step chained for the first caller.
    if (const auto slot = _buyPromises.find(name);
        slot != _buyPromises.end() && slot->second.IsPending()) {
        ShellLog::LogWarning(LogSource::IAP, "Buy PENDING");
        return slot->second;
    }
    const Platform::Promise<bool> promise;
    // Stored before the controller is called, since OnPurchaseFailed finds the promise by name and
    // may run inside that call. A settled promise from an earlier purchase is replaced.
    _buyPromises.insert_or_assign(name, promise);
    const bool consumable = product->Type() == IAPConfigType::CONSOMABLE;
    // A failure found at once settles the promise here.
    _controller->BuyProductID(product->GetBundleId());
    if (!consumable) {
        return promise;
    }
    // The purchase result is ignored, so a duplicate transaction, which resolves to false, also
    // leads to the consume step. The caller then gets whether consuming worked. The lifetime is
    // tested first because the manager may be gone by then.
    return promise.Then([this, alive = lifetime_.Watch(), name](bool) {
        return alive.Alive() && ConsumeProduct(name);
    });
}

Platform::Promise<bool> IAPManager::BuyNoAds() {
    return BuyInApp(NOADS_NAME);
}

bool IAPManager::ConsumeProduct(const std::string& name) {
    const IAPProduct* product = FindProduct(name);
    // The flag is cleared only after the controller accepts, so a refused consumption leaves the
    // product marked as bought.
    if (product == nullptr || !_controller ||
        !_controller->ConsumeProductID(product->GetBundleId())) {
        return false;
    }
    _iapSaves->Set(name, false);
    SaveData();
    return true;
}

bool IAPManager::ConsumeNoAds() {
    return ConsumeProduct(NOADS_NAME);
}

bool IAPManager::HasBought(const std::string& name) {
    return _iapSaves->Has(name);
}

bool IAPManager::HasNoAds() {
    return HasBought(NOADS_NAME);
}

Platform::Promise<std::vector<IAPProduct>> IAPManager::RestorePurchases() {
    // A restore still under way is shared, which also keeps the list of restored products from
    // being cleared halfway.
    if (_restoringPromise && _restoringPromise->IsPending()) {
        return *_restoringPromise;
    }
    if (!_controller) {
        return Refused<std::vector<IAPProduct>>(
            "OnRestoringStart: Restoring Failed: no product is configured");
    }
    _restoredProducts.clear();
    const Platform::Promise<std::vector<IAPProduct>> promise;
    // Stored before the call, because IAPController refuses at once and OnStartRestoring must find
    // this promise to reject it.
    _restoringPromise = promise;
    _controller->RestorePurchases();
    return promise;
}

// The id goes to the controller unchanged, with no lookup by name, so this takes the bundle id
// where BuyInApp takes the configured name.
Libs::JSON::JSONObjectRef IAPManager::GetLocalizedInfos(const std::string& productId) {
    if (!_controller) {
        ShellLog::LogWarning(LogSource::IAP,
                             "IAPManager is not initialized or failed to initialized.");
        return {};
    }
    return _controller->GetLocalizedInfos(productId);
}

// For callers that can go on after a failed write. OnPurchaseCompleted calls StoreSaves directly
// because it has to act on the result.
void IAPManager::SaveData() {
    if (!StoreSaves()) {
        ShellLog::LogError(LogSource::IAP, "The bought flags could not be saved");
    }
}

bool IAPManager::StoreSaves() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (runtime == nullptr) {
        return false;
    }
    DataCache::CacheOne(IAP_CACHE_KEY, _iapSaves, -1, TIME_UNIT::Milliseconds, true);
    // The result is that of writing the settings; placing the flags in the cache alone does not
    // count as saved.
    return runtime->savedSettings().Save();
}

void IAPManager::OnControllerInitialized() {
    // A promise can settle once, so an event that comes after the first answer is ignored.
    if (_initPromise && _initPromise->IsPending()) {
        _initPromise->Resolve();
    }
}

void IAPManager::OnControllerInitializedFailed(Platform::InitializationFailureReason reason) {
    if (_initPromise && _initPromise->IsPending()) {
        _initPromise->Reject(std::runtime_error("OnControllerInitializedFailed : " +
                                                std::string(Platform::ToString(reason))));
    }
}

void IAPManager::OnStartRestoring(bool success, const std::exception_ptr& error) {
    // Set even when no promise waits, since the purchase handlers read it to tell restored
    // products from bought ones. A successful start leaves the promise pending until
    // OnEndRestoring.
    _isRestoring = success;
    if (success || !_restoringPromise || !_restoringPromise->IsPending()) {
        return;
    }
    const std::string message =
        error ? "OnRestoringStart: Restoring Failed: " + Engine::ExceptionMessage(error)
              : std::string("OnRestoringStart: Restoring Failed with no message");
    _restoringPromise->Reject(std::runtime_error(message));
}

void IAPManager::OnEndRestoring(bool success) {
    // Cleared before the promise settles, so that a purchase completed from its continuations
    // counts as a purchase and not as a restored product.
    _isRestoring = false;
    if (!_restoringPromise || !_restoringPromise->IsPending()) {
        return;
    }
    if (!success) {
        _restoringPromise->Reject(std::runtime_error("OnRestoringEnd: Restoring Failed"));
        return;
    }
    // A copy, because a continuation of the promise may start a new restore, which clears
    // _restoredProducts while the loop below still needs the list.
    const std::vector<IAPProduct> restored = _restoredProducts;
    _restoringPromise->Resolve(restored);
    for (const IAPProduct& product : restored) {
        _iapSaves->Set(product.Name(), true);
    }
    SaveData();
}

void IAPManager::OnPurchaseCompleted(const std::string& productId) {
    // Read once, because continuations run in the loop may start a restore. The loop and the save
    // test at the end must agree on which kind of delivery this is.
    const bool restoring = _isRestoring;
    for (const auto& [name, product] : _iapProducts) {
        if (product.GetBundleId() != productId) {
            continue;
        }
        if (restoring) {
            // Products already marked as bought are left out, so the restore promise reports just
            // the newly recovered ones.
            if (!_iapSaves->Has(name)) {
                _restoredProducts.push_back(product);
            }
            continue;
        }
        bool replayed = false;
        auto slot = _buyPromises.find(name);
        // No pending promise means nobody is waiting in this run, as when the store delivers again
        // a purchase once answered Pending. The promise made here has no consume step attached, so
        // a consumable is left to the hook.
        if (slot == _buyPromises.end() || !slot->second.IsPending()) {
            replayed = true;
            slot = _buyPromises.insert_or_assign(name, Platform::Promise<bool>()).first;
        }
        // Its continuations (the consume step of a consumable among them) run now.
        const Platform::Promise<bool> promise = slot->second;
        // The local copy is resolved, since a continuation may call BuyInApp for the same name and
        // replace the promise in the slot.
        promise.Resolve(true);
        _iapSaves->Set(name, true);
        // No buyer waited: the game takes it through the hook. A hook that throws leaves the
        // purchase with the store, which delivers it again.
        if (replayed && State().replayedPurchase) {
            State().replayedPurchase(name);
        }
    }
    // Restored products are saved together by OnEndRestoring. For a purchase, the exception passes
    // through the event to IAPController, which answers Pending.
    if (!restoring && !StoreSaves()) {
        // The store keeps the purchase and delivers it again.
        throw std::runtime_error("the bought flags of " + productId + " could not be saved");
    }
}

void IAPManager::OnPurchaseFailed(const std::string& productId, const std::string& reason) {
    // During a restore a failure is just logged; the restore promise is settled by OnEndRestoring
    // alone once the restore has started.
    if (!_isRestoring) {
        for (const auto& [name, product] : _iapProducts) {
            if (product.GetBundleId() != productId) {
                continue;
            }
            const auto slot = _buyPromises.find(name);
            if (slot == _buyPromises.end() || !slot->second.IsPending()) {
                continue;
            }
            const Platform::Promise<bool> promise = slot->second;
            // A duplicate is no error for the buyer: the promise gives false instead of rejecting,
            // and for a consumable the chained consume step still runs.
            if (reason == kDuplicateTransaction) {
                promise.Resolve(false);
            } else {
                promise.Reject(std::runtime_error(reason));
            }
        }
    }
    ShellLog::Log(LogSource::IAP, productId + "Restore: PurchaseFailed: " + reason);
}

}  // namespace Vorlin::Services::Monetization::IAP
