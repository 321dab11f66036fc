#pragma once
// CrossPromotionController: loads the promoted apps of a display format from the backend (cache
// first, seven days, with a shipped default file), draws one by weight, and shows the video
// interstitial scene.
//
//   CrossPromotionController::GetRandomCrossPromo(CROSSPROMOTION_FORMAT::POPUP)
//       .Then([](const CrossPromotionModelRef& app) { ... });
//
// Buying the no-ads product switches cross-promotion off; the flag is read from the monetization
// front (HasNoAds, once its purchase service has started) or from the query a test sets.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/promise/Promise.h"
#include "sdk/services/CrossPromotion/CrossPromotionModel.h"

namespace Vorlin::Services::MetaGame::CrossPromotion {

using CrossPromotionList = std::vector<CrossPromotionModelRef>;

class CrossPromotionController {
  public:
    CrossPromotionController() = delete;

    static constexpr const char* ROUTE = "/public/cross_promotion/get/promotions";
    static constexpr const char* INTERSTITIAL_SCENE = "CrossPromoInterstitial";
    static constexpr int CACHE_DAYS = 7;

    [[nodiscard]] static const std::map<CROSSPROMOTION_FORMAT, CrossPromotionFormat>&
    crossPromotionAdsFormat() {
        return FormatTable();
    }
    // Format name -> the model last drawn for it.
    [[nodiscard]] static std::map<std::string, CrossPromotionModelRef>& promotions();

    // The promoted apps of the format for a platform ("android" when empty), in reply order.
    [[nodiscard]] static Platform::Promise<CrossPromotionList> GetCrossPromos(
        CROSSPROMOTION_FORMAT formatEnum, const std::string& targetDevice = "",
        bool forceReset = false, bool adminUse = false);
    [[nodiscard]] static Platform::Promise<CrossPromotionModelRef> GetRandomCrossPromo(
        CROSSPROMOTION_FORMAT formatEnum, const std::string& targetDevice = "",
        bool forceReset = false, bool adminUse = false);
    // The weighted draw on copies of the entries; a weight below 0 counts as 0, and with every
    // weight 0 the last entry is taken. An empty list gives an empty model.
    [[nodiscard]] static CrossPromotionModelRef GetRandomCrossPromo(
        const CrossPromotionList& promotedApps);
    // Shows the video interstitial scene; true once it closed after showing. Rejects "CrossPromo
    // is not ready" without a prepared interstitial video; any later failure resolves false.
    // Every outcome puts back the time scale found before.
    [[nodiscard]] static Platform::Promise<bool> GetInterstitial(const std::string& location);

    // Whether the no-ads product was bought.
    [[nodiscard]] static bool HasNoAds();
    // Replaces the no-ads query (tests); null restores the monetization front's.
    static void SetNoAdsQuery(std::function<bool()> query);
};

}  // namespace Vorlin::Services::MetaGame::CrossPromotion
