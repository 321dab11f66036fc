#include "sdk/services/ExternalServices/IAP/IAPManager.h"

#include <memory>
#include <stdexcept>

#include "platform/engine/Application.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::ExternalServices::IAP {
namespace {

struct ServiceState {
    IAPManager* current = nullptr;
    std::unique_ptr<IAPManager> made;
};

ServiceState& State() {
    return Tools::ProcessState<ServiceState, &IAPManager::Reset,
                               Tools::ResetStage::Instances>::Get();
}

}  // namespace

IAPManager::IAPManager() {
    State().current = this;
}

IAPManager::~IAPManager() {
    if (State().current == this) {
        State().current = nullptr;
    }
}

IAPManager* IAPManager::Instance() {
    auto& state = State();
    if (state.current == nullptr && Engine::Application::isPlaying()) {
        state.made = std::make_unique<IAPManager>();
    }
    return state.current;
}

void IAPManager::Reset() {
    auto& state = State();
    auto made = std::move(state.made);
    made.reset();
    state.current = nullptr;
}

bool IAPManager::IsInitialized() const {
    return false;
}

Platform::Promise<Platform::PurchaseProcessingResult> IAPManager::BuyProductID(
    const std::string& /*productId*/) {
    return Platform::Promise<Platform::PurchaseProcessingResult>::Rejected(
        std::runtime_error("BuyProductID FAIL. Not initialized."));
}

bool IAPManager::ConsumeProductID(const std::string& /*productId*/) {
    return false;
}

}  // namespace Vorlin::Services::ExternalServices::IAP
