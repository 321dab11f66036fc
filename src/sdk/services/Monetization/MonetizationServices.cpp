#include "sdk/services/Monetization/MonetizationServices.h"

#include <utility>

#include "sdk/services/Monetization/Ads/AdsManager.h"
#include "sdk/services/Monetization/IAP/IAPManager.h"
#include "sdk/toolkit/Services/ServiceState.h"

namespace Vorlin::Services::Monetization {
namespace {

struct Factories {
    MonetizationServices::AdsFactory ads;
    MonetizationServices::PurchasesFactory purchases;
};

Factories& State() {
    static Factories factories;
    static const bool registered =
        (Tools::RegisterServiceReset(&MonetizationServices::Reset), true);
    (void)registered;
    return factories;
}

}  // namespace

void MonetizationServices::SetAdsFactory(AdsFactory factory) {
    State().ads = std::move(factory);
}

void MonetizationServices::SetPurchasesFactory(PurchasesFactory factory) {
    State().purchases = std::move(factory);
}

std::unique_ptr<IMonetizationAds> MonetizationServices::MakeAds() {
    const auto& factory = State().ads;
    return factory ? factory() : std::make_unique<Ads::AdsManager>();
}

std::unique_ptr<IMonetizationPurchases> MonetizationServices::MakePurchases() {
    const auto& factory = State().purchases;
    return factory ? factory() : std::make_unique<IAP::IAPManager>();
}

void MonetizationServices::Reset() {
    State() = Factories{};
}

}  // namespace Vorlin::Services::Monetization
