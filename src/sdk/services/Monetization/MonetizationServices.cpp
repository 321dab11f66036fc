/*
 * Makes the advertising and purchase services, each from a replaceable factory kept in
 * process-wide state, or from the built-in class when that factory is empty. A factory takes
 * effect at the next Make call; services already handed out stay as they are.
 */
#include "sdk/services/Monetization/MonetizationServices.h"

#include <utility>

#include "sdk/services/Monetization/Ads/AdsManager.h"
#include "sdk/services/Monetization/IAP/IAPManager.h"
#include "sdk/toolkit/Services/ProcessState.h"

namespace Vorlin::Services::Monetization {
namespace {

struct Factories {
    MonetizationServices::AdsFactory ads;
    MonetizationServices::PurchasesFactory purchases;
};

using FactoriesStatic = Tools::ProcessState<Factories>;

Factories& State() {
    return FactoriesStatic::Get();
}

}  // namespace

void MonetizationServices::SetAdsFactory(AdsFactory factory) {
    State().ads = std::move(factory);
}

void MonetizationServices::SetPurchasesFactory(PurchasesFactory factory) {
    State().purchases = std::move(factory);
}

std::unique_ptr<IMonetizationAds> MonetizationServices::MakeAds() {
    // Tests whether a factory is set, not what it returns: a set factory that yields null gives
    // null, without falling back to AdsManager.
    const auto& factory = State().ads;
    return factory ? factory() : std::make_unique<Ads::AdsManager>();
}

std::unique_ptr<IMonetizationPurchases> MonetizationServices::MakePurchases() {
    const auto& factory = State().purchases;
    return factory ? factory() : std::make_unique<IAP::IAPManager>();
}

void MonetizationServices::Reset() {
    FactoriesStatic::Reset();
}

}  // namespace Vorlin::Services::Monetization
