#pragma once
// The ad-mediation network as the game sees it: one agent that is initialised with the
// application key, told the player's consent and user segment, and loads and shows interstitials,
// rewarded videos and banners. It answers only through its twenty events, always on the main
// thread, in a frame after the call (never inside it).
//
// The network in use is process-wide: AdNetwork() gives it, creating the desktop simulator on
// first use (AdMediationSimulator.h); SetAdNetwork() puts another in its place and
// ResetAdNetwork() drops it, so that the next AdNetwork() builds a fresh simulator. Main thread
// only; a reference from AdNetwork() is good until the next SetAdNetwork() or ResetAdNetwork().
//
// What each operation answers with:
//   Init                   no event; rewarded videos start loading by themselves
//   LoadRewardedVideo      RewardedVideoAvailabilityChanged (the agent also reports on its own)
//   ShowRewardedVideo      RewardedVideoAdOpened, RewardedVideoAvailabilityChanged(false),
//                          RewardedVideoAdStarted ... RewardedVideoAdRewarded,
//                          RewardedVideoAdEnded, RewardedVideoAdClosed; or
//                          RewardedVideoAdShowFailed (then RewardedVideoAvailabilityChanged(false)
//                          when the video was used up by the failed show)
//   LoadInterstitial       InterstitialAdReady or InterstitialAdLoadFailed
//   ShowInterstitial       InterstitialAdOpened, InterstitialAdShowSucceeded ...
//                          InterstitialAdClosed; or InterstitialAdShowFailed
//   LoadBanner             BannerAdLoaded or BannerAdLoadFailed
//   DisplayBanner, HideBanner, DestroyBanner: no event
// A click reports InterstitialAdClicked, or BannerAdClicked followed by BannerAdScreenPresented
// (the landing screen opens over the game; BannerAdScreenDismissed when it closes) or by
// BannerAdLeftApplication.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Signal.h"

namespace Platform {

enum class AdUnit { RewardedVideo, Interstitial, Banner };

// "rewarded_video", "interstitial", "banner".
[[nodiscard]] std::string_view AdUnitName(AdUnit unit);

enum class BannerPosition { TOP, BOTTOM };

// A banner's size in density-independent pixels.
struct BannerSize {
    std::string description;
    int width = 0;
    int height = 0;

    static BannerSize BANNER() { return {"BANNER", 320, 50}; }
    static BannerSize LARGE() { return {"LARGE", 320, 90}; }
    static BannerSize RECTANGLE() { return {"RECTANGLE", 300, 250}; }
    // As wide as the screen.
    static BannerSize SMART() { return {"SMART", 0, 50}; }
    friend bool operator==(const BannerSize&, const BannerSize&) = default;
};

// A user segment: ad settings of the mediation can differ per segment.
struct AdSegment {
    std::string segmentName;
    friend bool operator==(const AdSegment&, const AdSegment&) = default;
};

// A placement of rewarded videos and what it rewards.
struct PlacementInfo {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
    friend bool operator==(const PlacementInfo&, const PlacementInfo&) = default;
};

struct ErrorInfo {
    int code = 0;
    std::string description;
    // "<description> (code <code>)": never empty.
    [[nodiscard]] std::string ToString() const;
    friend bool operator==(const ErrorInfo&, const ErrorInfo&) = default;
};

// Error codes the network reports.
namespace AdErrorCode {
inline constexpr int NotInitialized = 508;
inline constexpr int NoFill = 509;
inline constexpr int NoAdToShow = 520;
inline constexpr int PlacementNotFound = 524;
inline constexpr int ShowInProgress = 526;
inline constexpr int ShowFailed = 1022;
}  // namespace AdErrorCode

// Which ad was served; empty when none is.
struct AdInfo {
    std::string auctionId;
    std::string adUnit;
    std::string adNetwork;
    std::string instanceName;
    std::string segmentName;
    std::string placementName;
    double revenue = 0.0;
    friend bool operator==(const AdInfo&, const AdInfo&) = default;
};

class AdMediationNetwork {
  public:
    AdMediationNetwork() = default;
    AdMediationNetwork(const AdMediationNetwork&) = delete;
    AdMediationNetwork& operator=(const AdMediationNetwork&) = delete;
    virtual ~AdMediationNetwork() = default;

    // Starts the agent for the given ad units (all three when none is named). A second call is
    // ignored; an empty key leaves the agent uninitialised.
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits = {}) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void SetConsent(bool consent) = 0;
    virtual void SetSegment(const AdSegment& segment) = 0;

    // Rewarded videos load by themselves after Init and after each show; a load asks now.
    virtual void LoadRewardedVideo() = 0;
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
    // The default placement when the name is empty.
    virtual void ShowRewardedVideo(const std::string& placementName = {}) = 0;
    // The rewarded placement of that name, or none.
    [[nodiscard]] virtual std::optional<PlacementInfo> GetPlacementInfo(
        const std::string& placementName) const = 0;

    virtual void LoadInterstitial() = 0;
    [[nodiscard]] virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placementName = {}) = 0;

    // Loads a banner in place of any earlier one; it stays hidden until DisplayBanner.
    virtual void LoadBanner(const BannerSize& size, BannerPosition position,
                            const std::string& placementName = {}) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // --- the twenty events ---
    Engine::Signal<AdInfo> RewardedVideoAdOpened;
    Engine::Signal<AdInfo> RewardedVideoAdClosed;
    Engine::Signal<> RewardedVideoAdStarted;
    Engine::Signal<> RewardedVideoAdEnded;
    Engine::Signal<PlacementInfo, AdInfo> RewardedVideoAdRewarded;
    Engine::Signal<ErrorInfo, AdInfo> RewardedVideoAdShowFailed;
    // The ad info is empty when no video is available.
    Engine::Signal<bool, AdInfo> RewardedVideoAvailabilityChanged;

    Engine::Signal<AdInfo> InterstitialAdReady;
    Engine::Signal<ErrorInfo> InterstitialAdLoadFailed;
    Engine::Signal<AdInfo> InterstitialAdOpened;
    Engine::Signal<AdInfo> InterstitialAdShowSucceeded;
    Engine::Signal<ErrorInfo, AdInfo> InterstitialAdShowFailed;
    Engine::Signal<AdInfo> InterstitialAdClicked;
    Engine::Signal<AdInfo> InterstitialAdClosed;

    Engine::Signal<AdInfo> BannerAdLoaded;
    Engine::Signal<ErrorInfo> BannerAdLoadFailed;
    Engine::Signal<AdInfo> BannerAdClicked;
    Engine::Signal<AdInfo> BannerAdScreenPresented;
    Engine::Signal<AdInfo> BannerAdScreenDismissed;
    Engine::Signal<AdInfo> BannerAdLeftApplication;
};

namespace Vendors {

[[nodiscard]] AdMediationNetwork& AdNetwork();
// The network in use, or null while none was asked for: for onlookers (the window's overlays)
// that must not build one.
[[nodiscard]] AdMediationNetwork* CurrentAdNetwork();
// Null puts the default simulator back (built at the next AdNetwork()).
void SetAdNetwork(std::unique_ptr<AdMediationNetwork> network);
void ResetAdNetwork();

}  // namespace Vendors

}  // namespace Platform
