#pragma once
// Stand-ins for the monetization front's services in tests that play the game, where purchases
// play no part: a purchase service that starts at once and owns nothing.
//
//   MonetizationServices::SetPurchasesFactory([] { return std::make_unique<NoPurchases>(); });
#include <string>
#include <vector>

#include "sdk/services/Monetization/MonetizationServices.h"

namespace TestHarness {

class NoPurchases : public Vorlin::Services::Monetization::IMonetizationPurchases {
  public:
    using IAPProduct = Vorlin::Services::Monetization::IAPProduct;

    Platform::Promise<void> Init() override { return Platform::Promise<void>::Resolved(); }
    Platform::Promise<bool> BuyInApp(const std::string&) override {
        return Platform::Promise<bool>::Resolved(false);
    }
    Platform::Promise<bool> BuyNoAds() override { return Platform::Promise<bool>::Resolved(false); }
    bool ConsumeProduct(const std::string&) override { return false; }
    bool ConsumeNoAds() override { return false; }
    bool HasBought(const std::string&) override { return false; }
    bool HasNoAds() override { return false; }
    Platform::Promise<std::vector<IAPProduct>> RestorePurchases() override {
        return Platform::Promise<std::vector<IAPProduct>>::Resolved({});
    }
};

}  // namespace TestHarness
