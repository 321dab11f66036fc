/*
 * Defines the advertising settings as plain fields with defaults, each paired with a read-only
 * getter. AdsConfig is the root: it holds the general options directly and nests one record for
 * the simulated provider and one for each configured network. The enum name tables at the end let
 * settings files spell the enum values as text. String getters return references into their
 * record, so such a reference must not outlive the record, which matters when the record itself is
 * a returned copy.
 */
#pragma once
// The advertising records of the monetization settings ("Monetization/MonetizationConfig", its
// `Ads`): pacing, preloading, the banner's place, the loading screen, the simulated provider and
// the networks' keys. Plain records; the advertising service reads them. Value records come out
// of their getters as copies.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace Vorlin::Services::Monetization {

// The numbers are part of the settings format, since files may hold them instead of names: 1 must
// go on meaning PRELOADING_AND_WAITING whatever the order here.
enum class PreloadingType : std::int32_t {
    NO_PRELOADING = 0,
    PRELOADING_AND_WAITING = 1,
    PRELOADING = 2,
};

// These numbers can also appear in settings files, so they must stay fixed.
enum class BannerPosition : std::int32_t { BOTTOM = 0, TOP = 1 };

// The simulated provider.
struct EditorConfig {
    // While false, a simulated rewarded load answers "NO REWARDED"; the interstitial flag works
    // the same way with "NO INTER".
    bool rewardedAvailable = false;
    bool interstitialAvailable = false;
    // Counted in game time, from the load call to its loaded event.
    float loadingTime = 0.0f;  // seconds
    // Counted in real time, from the started event to the closed event.
    float displayTime = 0.0f;  // seconds
    // When false, simulated displays close with "ISSUE" and a rewarded one grants nothing.
    bool adFinishesWithSuccess = false;

    [[nodiscard]] bool RewardedAvailable() const { return rewardedAvailable; }
    [[nodiscard]] bool InterstitialAvailable() const { return interstitialAvailable; }
    [[nodiscard]] float LoadingTime() const { return loadingTime; }
    [[nodiscard]] float DisplayTime() const { return displayTime; }
    [[nodiscard]] bool AdSuccess() const { return adFinishesWithSuccess; }
};

// IronSourceProvider::Init reads androidAppKey; when it is empty the provider reports a failed
// start and does not start the network.
struct IronSourceConfig {
    std::string iOSAppKey;
    std::string androidAppKey;

    [[nodiscard]] const std::string& IOSAppKey() const { return iOSAppKey; }
    [[nodiscard]] const std::string& AndroidAppKey() const { return androidAppKey; }
};

// Read by nothing in this system.
struct ApplovinMAXConfig {
    std::string rewardedVideoId;
    std::string interstitialVideoId;
    std::string bannerId;

    [[nodiscard]] const std::string& RewardedVideoId() const { return rewardedVideoId; }
    [[nodiscard]] const std::string& InterstitialVideoId() const { return interstitialVideoId; }
    [[nodiscard]] const std::string& BannerId() const { return bannerId; }
};

class AdsConfig {
  public:
    // Least time between two interstitials shown under pacing, in seconds.
    std::int32_t minimumTime = 30;
    // Optional link to the loading screen; its getter gives null while nothing is linked, so
    // callers must check.
    Engine::Ref<Engine::GameObject> loadingScreenPrefab;
    // The type is qualified because the getter BannerPosition() hides the enum's name inside this
    // class. EditorConfig and ApplovinMAXConfig need the same; IronSourceConfig does not, as its
    // getter is spelled IronsourceConfig.
    Monetization::BannerPosition bannerPosition = Monetization::BannerPosition::BOTTOM;
    std::string adMobIOSId;
    std::string adMobAndroidId;
    // Rewarded ads and interstitials have separate preloading modes, so one can be preloaded while
    // the other is not.
    PreloadingType rewardedPreloadingType = PreloadingType::PRELOADING_AND_WAITING;
    PreloadingType interstitialPreloadingType = PreloadingType::PRELOADING_AND_WAITING;
    bool pauseGameDuringAd = false;
    Monetization::EditorConfig editorConfig;
    IronSourceConfig ironsourceConfig;
    Monetization::ApplovinMAXConfig applovinMaxConfig;

    [[nodiscard]] std::int32_t MinimumTime() const { return minimumTime; }
    [[nodiscard]] Engine::GameObject* LoadingScreenPrefab() const {
        return loadingScreenPrefab.get();
    }
    [[nodiscard]] Monetization::BannerPosition BannerPosition() const { return bannerPosition; }
    [[nodiscard]] const std::string& AdMobIOSId() const { return adMobIOSId; }
    [[nodiscard]] const std::string& AdMobAndroidId() const { return adMobAndroidId; }
    [[nodiscard]] PreloadingType RewardedPreloadingType() const { return rewardedPreloadingType; }
    [[nodiscard]] PreloadingType InterstitialPreloadingType() const {
        return interstitialPreloadingType;
    }
    [[nodiscard]] bool PauseGameDuringAd() const { return pauseGameDuringAd; }
    // A caller that keeps the copy, as EditorAdsProvider does at Init, does not see later changes
    // to the settings.
    [[nodiscard]] Monetization::EditorConfig EditorConfig() const { return editorConfig; }
    // Copy the key out of the result: a reference taken from the temporary record ends with the
    // full expression.
    [[nodiscard]] IronSourceConfig IronsourceConfig() const { return ironsourceConfig; }
    [[nodiscard]] Monetization::ApplovinMAXConfig ApplovinMAXConfig() const {
        return applovinMaxConfig;
    }
};

// Held by no settings field; read by nothing.
class MoPubConfigPlateform {
  public:
    bool isActive = false;
    std::string rewardedId = "REWARDED_ID";
    std::string interstitialId = "INTER_ID";
    std::string bannerId = "BANNER_ID";
    std::string fyberSpotId;

    [[nodiscard]] bool IsActive() const { return isActive; }
    [[nodiscard]] const std::string& RewardedId() const { return rewardedId; }
    [[nodiscard]] const std::string& InterstitialId() const { return interstitialId; }
    [[nodiscard]] const std::string& BannerId() const { return bannerId; }
    [[nodiscard]] const std::string& FyberSpotId() const { return fyberSpotId; }
};

// Four independent records, split by system and by device size, all starting from the same
// defaults.
struct MoPubConfig {
    MoPubConfigPlateform iPhone;
    MoPubConfigPlateform iPad;
    MoPubConfigPlateform androidPhone;
    MoPubConfigPlateform androidTablet;

    [[nodiscard]] const MoPubConfigPlateform& IPhone() const { return iPhone; }
    [[nodiscard]] const MoPubConfigPlateform& IPad() const { return iPad; }
    [[nodiscard]] const MoPubConfigPlateform& AndroidPhone() const { return androidPhone; }
    [[nodiscard]] const MoPubConfigPlateform& AndroidTablet() const { return androidTablet; }
};

}  // namespace Vorlin::Services::Monetization

// Written by name in settings files ("PRELOADING", "TOP"); numbers are read too.
template <>
struct Engine::EnumNames<Vorlin::Services::Monetization::PreloadingType> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Vorlin::Services::Monetization::PreloadingType, const char*>>
    Names() {
        using enum Vorlin::Services::Monetization::PreloadingType;
        // Each enumerator needs its pair here to be known by name. The text is the spelling used
        // in settings files, so changing it would stop existing files from matching.
        return {{NO_PRELOADING, "NO_PRELOADING"},
                {PRELOADING_AND_WAITING, "PRELOADING_AND_WAITING"},
                {PRELOADING, "PRELOADING"}};
    }
};

// Stands outside the Vorlin namespace because a specialisation must be declared in a namespace
// that encloses its template, here one of Engine's.
template <>
struct Engine::EnumNames<Vorlin::Services::Monetization::BannerPosition> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Vorlin::Services::Monetization::BannerPosition, const char*>>
    Names() {
        using enum Vorlin::Services::Monetization::BannerPosition;
        // A new position needs a pair here and a case in IronSourceProvider's PositionOf(), which
        // otherwise falls back to BOTTOM.
        return {{BOTTOM, "BOTTOM"}, {TOP, "TOP"}};
    }
};
