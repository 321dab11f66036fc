/*
 * Timers stand in for the store here. InitializePurchasing starts one that sets _isInitialized,
 * which BuyProductID, ConsumeProductID and RestorePurchases then test. Each delayed answer goes
 * through After and comes out as an event of the shared interface, so IAPManager handles it as it
 * would a store's.
 */
#include "sdk/services/Monetization/IAP/IAPEditorController.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "sdk/toolkit/Sequence/Sequence.h"
#include "sdk/toolkit/ShellLog.h"

namespace Shell::VorlinSDK::Services::Monetization::IAP {
namespace {

using Vorlin::Tools::LogSource;
using Vorlin::Tools::ShellLog;

}  // namespace

IAPEditorController::IAPEditorController(Vorlin::Services::Monetization::IAPEditorConfig config)
    : _config(config) {}

// The actions capture a bare this, so the lifetime watch is tested before one runs. A negative
// delay counts as 0: -3 seconds becomes 0.
void IAPEditorController::After(std::int32_t seconds, std::function<void()> action) {
    Vorlin::Services::DevTools::Sequence::Run(
        [alive = lifetime_.Watch(), action = std::move(action)] {
            if (alive) {
                action();
            }
        },
        static_cast<float>(std::max(seconds, 0)));
}

void IAPEditorController::InitializePurchasing(const std::vector<Model::IAPProduct>& iapProducts) {
    // initializing_ covers the wait for the timer. Without it a second call in that time would
    // start another timer and emit the result twice.
    if (_isInitialized || initializing_) {
        return;
    }
    _iapProducts = iapProducts;
    initializing_ = true;
    After(_config.PurchaseInitTime(), [this] {
        // Cleared before either event, so that a failure listener can call InitializePurchasing
        // again from its handler.
        initializing_ = false;
        if (_config.PurchaseInitFail()) {
            ShellLog::Log(LogSource::IAP, "Editor store: the initialisation fails");
            ControllerInitializedFailed.Emit(InitializationFailureReason::PurchasingUnavailable);
            return;
        }
        _isInitialized = true;
        ShellLog::Log(LogSource::IAP, "Editor store: initialised");
        ControllerInitialized.Emit();
    });
}

void IAPEditorController::BuyProductID(const std::string& productId) {
    if (!_isInitialized) {
        PurchaseFailed.Emit(productId, NotInitialized);
        return;
    }
    ShellLog::Log(LogSource::IAP, "Editor store: buying", productId);
    // The id is captured by value, since the caller's string may be gone when the timer fires.
    After(_config.PurchaseResponseTime(), [this, productId] {
        if (_config.PurchasesFail()) {
            PurchaseFailed.EmitGuarded(productId, PurchasesFailReason);
        } else {
            // A listener that cannot grant it is logged: there is no store to keep the purchase.
            PurchaseCompleted.EmitGuarded(productId);
        }
    });
}

// The id is not checked, so an unknown product also gets true.
bool IAPEditorController::ConsumeProductID(const std::string& /*productId*/) {
    return _isInitialized;
}

void IAPEditorController::RestorePurchases() {
    if (!_isInitialized) {
        StartRestoring.Emit(false, std::make_exception_ptr(std::runtime_error(NotInitialized)));
        return;
    }
    // Emitted before the timer is set: with a delay of 0 EndRestoring would otherwise come first.
    StartRestoring.Emit(true, nullptr);
    After(_config.RestoreTime(), [this] { EndRestoring.EmitGuarded(!_config.RestoreFail()); });
}

// Works before initialisation too. The keys are those the store-backed controller documents.
Vorlin::Libs::JSON::JSONObjectRef IAPEditorController::GetLocalizedInfos(
    const std::string& /*productId*/) {
    auto infos = Vorlin::Libs::JSON::JSONObject::Create();
    infos->Set("title", "IAP Name");
    infos->Set("description", "IAP Description");
    infos->Set("localizedPrice", 2);
    infos->Set("localizedPriceString", "$2.0");
    infos->Set("isoCurrencyCode", "USD");
    return infos;
}

}  // namespace Shell::VorlinSDK::Services::Monetization::IAP
