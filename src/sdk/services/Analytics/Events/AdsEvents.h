#pragma once
// AdsEvents: advertising analytics of the event catalogue. Each stage of an ad (request, retry,
// loaded, failures, print, missed, shown) goes out twice: to Amplitude as baseKey + " ad" with
// the type as the parameter "ad type", and to the rest of the game-play list as baseKey + " " +
// the lower-cased type ("shown rewarded"). Shown rewarded and interstitial ads are counted; the
// counts live in the persistent cache under "ADS_EVENTS_DATA" ({"REWARDED count": n, ...}, kept
// on log-out).
//
//   AdsEvents::AdsShown(AD_TYPE::REWARDED, true, "Upgrade Speed");
//
// Banners and cross-promotion have no counter: their shown events carry the value 0 and raise
// nothing. Main thread only.
#include <concepts>
#include <string>

#include "sdk/services/Analytics/AnalyticsParameters.h"
#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace Vorlin::Services::ExternalServices::Ads {

using Analytics::AnalyticsParameters;
using MetaGame::CrossPromotion::CROSSPROMOTION_FORMAT;
using Monetization::AdType::AD_TYPE;

// What the catalogue reads of a cross-promotion model: its name and its format.
template <class Model>
concept CrossPromotionModelView = requires(const Model& model) {
    { model.Name() } -> std::convertible_to<std::string>;
    { model.AdsFormatEnum() } -> std::convertible_to<CROSSPROMOTION_FORMAT>;
};

class AdsEvents {
  public:
    static constexpr const char* CACHE_KEY = "ADS_EVENTS_DATA";

    AdsEvents() = delete;

    // Once per process: the shown counts of REWARDED and INTERSTITIAL from the cache.
    static void Init();

    // "initialize ad provider" (1): the parameters plus "state" (the state's name) and
    // "provider name", to the game-play list.
    static void InitializeAdProvider(INIT_STATE state, const std::string& providerName,
                                     AnalyticsParameters parameters = {});
    // "request loading".
    static void Request(AD_TYPE type, AnalyticsParameters parameters = {});
    // "retry loading" with "index".
    static void Retry(AD_TYPE type, int index, AnalyticsParameters parameters = {});
    // "loaded".
    static void SucceededLoading(AD_TYPE type, AnalyticsParameters parameters = {});
    // "failed loading" with "error".
    static void FailedLoading(AD_TYPE type, const std::string& error,
                              AnalyticsParameters parameters = {});
    // "failed displaying" with "error".
    static void FailedDisplaying(AD_TYPE type, const std::string& error,
                                 AnalyticsParameters parameters = {});
    // "print" at the location.
    static void PrintAds(AD_TYPE type, const std::string& location,
                         AnalyticsParameters parameters = {});
    // "missed" at the location.
    static void MissedAd(AD_TYPE type, const std::string& location);
    // "shown" with "success"; the value is the type's shown count, raised first on success
    // (with the integer user property "<type> count", no provider list).
    static void AdsShown(AD_TYPE type, bool success, const std::string& location,
                         AnalyticsParameters parameters = {});
    // "print CP" for the model's format, with "name" and "location" (when not empty).
    template <CrossPromotionModelView Model>
    static void PrintCrossPromotion(const Model& crossPromoModel, const std::string& location) {
        PrintCrossPromotion(std::string(crossPromoModel.Name()),
                            static_cast<CROSSPROMOTION_FORMAT>(crossPromoModel.AdsFormatEnum()),
                            location);
    }
    static void PrintCrossPromotion(const std::string& name, CROSSPROMOTION_FORMAT format,
                                    const std::string& location);

    // The common step of every stage, with the type's (or format's) name as the type text.
    static void AdsEvent(const std::string& baseKey, AD_TYPE type, float value,
                         const std::string& location, AnalyticsParameters parameters);
    static void AdsCrossPromoEvent(const std::string& baseKey, CROSSPROMOTION_FORMAT format,
                                   const std::string& location, AnalyticsParameters parameters);
    static void AdsEvent(const std::string& baseKey, const std::string& adType, float value,
                         const std::string& location, AnalyticsParameters parameters);

    // Stores the shown counts.
    static void Save();
    // Sets the type's count from the member named by the type's name followed by " count" (0
    // when it is missing).
    static void RetrieveAdCount(const Libs::JSON::JSONObjectRef& source, AD_TYPE type);
    // The type's shown count (0 for a type without a counter).
    [[nodiscard]] static int AdCount(AD_TYPE type);

    // Back to a fresh process. For tests; part of the
    // process-wide reset (Tools::ResetServiceState).
    static void Reset();
};

}  // namespace Vorlin::Services::ExternalServices::Ads
