#pragma once
// IAPEvents: purchase analytics of the event catalogue.
namespace Vorlin::Services::ExternalServices::Analytics {

class IAPEvents {
  public:
    // "buy no ads" (1), no parameters, to the game-play list.
    static void BuyNoAds();
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
