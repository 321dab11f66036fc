#pragma once
// The desktop ad-mediation network: nothing leaves the machine. Each ad unit fills at its fill
// rate after its load time, and a shown ad lasts its show time (seconds of real time) before it
// ends as the settings say: completed (a rewarded video grants its reward), skipped (closed
// without reward) or failed (the show fails at once). Every call is written to the engine log;
// the application key never is.
//
// Settings come from the settings asset "Vendors/AdMediationSimulator" when the default network
// is built (defaults when there is none) and can be changed between calls: fill and show outcome
// are decided when the load or show is asked for.
//
// Event order of a rewarded video that was watched to the end, all in the frame after the call
// except the last three, which come in the first frame after the show time:
//   RewardedVideoAdOpened, RewardedVideoAvailabilityChanged(false), RewardedVideoAdStarted,
//   RewardedVideoAdRewarded, RewardedVideoAdEnded, RewardedVideoAdClosed
// (with rewardAfterClose: ... RewardedVideoAdEnded, RewardedVideoAdClosed,
// RewardedVideoAdRewarded). Skipped: the same without RewardedVideoAdRewarded and
// RewardedVideoAdEnded. Failed: RewardedVideoAdShowFailed, RewardedVideoAvailabilityChanged(false).
// After a show the next video loads by itself; availability is reported when it changes, and the
// first answer after Init and the answer to LoadRewardedVideo are always reported. A show refused
// before it starts (not initialised, another ad showing, unknown placement, no video) fails alone
// and uses nothing up.
//
// Interstitials: InterstitialAdOpened, InterstitialAdShowSucceeded in the frame after the call,
// InterstitialAdClosed after the show time (skipped is the same as completed: there is no reward);
// failed: InterstitialAdShowFailed. The interstitial is used up either way.
//
// Banners: a loaded banner is visible once DisplayBanner was called (before or after the load)
// and until HideBanner; neither raises an event. Error codes are those of AdErrorCode.
//
// The window draws a stand-in for the ad that Showing() describes and offers the player's close
// and clicks through CloseShowingAd(), ClickShowingAd() and ClickBanner().
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/FieldTraits.h"
#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Random.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/vendors/AdMediationNetwork.h"
#include "platform/vendors/FrameQueue.h"

namespace Platform {

enum class AdShowOutcome { Completed, Skipped, Failed };

struct AdUnitSimulation {
    // Chance that a load fills, from 0 (never) to 1 (always).
    double fillRate = 1.0;
    double loadSeconds = 1.0;
    double showSeconds = 5.0;
    AdShowOutcome showOutcome = AdShowOutcome::Completed;
};

struct AdPlacementSimulation {
    std::string name;
    AdUnit unit = AdUnit::RewardedVideo;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdMediationSimulatorSettings {
    AdUnitSimulation rewardedVideo;
    AdUnitSimulation interstitial;
    AdUnitSimulation banner;
    // After a rewarded video did not fill, the network tries again this much later (0: only when
    // asked with LoadRewardedVideo or after the next show).
    double rewardedRetrySeconds = 10.0;
    bool rewardAfterClose = false;
    // The first placement of each unit is its default; a unit without one has a built-in default.
    std::vector<AdPlacementSimulation> placements = {
        {"DefaultRewardedVideo", AdUnit::RewardedVideo, "Virtual Item", 1},
        {"DefaultInterstitial", AdUnit::Interstitial, "", 0},
        {"DefaultBanner", AdUnit::Banner, "", 0},
    };
    // Seeds the draws of fill rates strictly between 0 and 1.
    std::uint32_t seed = 1;
};

// The settings asset (fields as in AdMediationSimulatorSettings).
class AdMediationSimulatorAsset final : public Engine::ScriptableObject,
                                        public AdMediationSimulatorSettings {
  public:
    static constexpr const char* ResourcePath = "Vendors/AdMediationSimulator";
};

// Registers the settings types with the engine (idempotent), as part of
// Engine::RegisterEngineTypes.
void RegisterAdMediationSimulatorTypes();

class AdMediationSimulator final : public AdMediationNetwork {
  public:
    explicit AdMediationSimulator(AdMediationSimulatorSettings settings = {});
    // The settings of the running runtime's asset (defaults without a runtime or an asset).
    [[nodiscard]] static std::unique_ptr<AdMediationSimulator> FromSettingsAsset();
    ~AdMediationSimulator() override;

    void Init(const std::string& appKey, const std::vector<AdUnit>& adUnits = {}) override;
    void ShouldTrackNetworkState(bool track) override;
    void SetConsent(bool consent) override;
    void SetSegment(const AdSegment& segment) override;

    void LoadRewardedVideo() override;
    [[nodiscard]] bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo(const std::string& placementName = {}) override;
    [[nodiscard]] std::optional<PlacementInfo> GetPlacementInfo(
        const std::string& placementName) const override;

    void LoadInterstitial() override;
    [[nodiscard]] bool IsInterstitialReady() const override;
    void ShowInterstitial(const std::string& placementName = {}) override;

    void LoadBanner(const BannerSize& size, BannerPosition position,
                    const std::string& placementName = {}) override;
    void DisplayBanner() override;
    void HideBanner() override;
    void DestroyBanner() override;

    // --- settings and what the agent was told ---
    [[nodiscard]] AdMediationSimulatorSettings& settings() { return settings_; }
    [[nodiscard]] const AdMediationSimulatorSettings& settings() const { return settings_; }
    [[nodiscard]] bool initialized() const { return initialized_; }
    [[nodiscard]] std::optional<bool> consent() const { return consent_; }
    [[nodiscard]] const AdSegment& segment() const { return segment_; }
    [[nodiscard]] bool tracksNetworkState() const { return trackNetworkState_; }

    // --- what the window shows ---
    struct ShowingAd {
        AdUnit unit;
        std::string placementName;
        double remainingSeconds;
    };
    // The interstitial or rewarded video on screen, if any.
    [[nodiscard]] std::optional<ShowingAd> Showing() const;
    struct BannerView {
        BannerSize size;
        BannerPosition position;
        std::string placementName;
        bool loaded;
        bool visible;
        bool screenPresented;
    };
    [[nodiscard]] std::optional<BannerView> Banner() const;

    // The player closes the showing ad now: a rewarded video ends as skipped.
    void CloseShowingAd();
    // The player clicks the showing interstitial (rewarded videos report no click).
    void ClickShowingAd();
    // The player clicks the visible banner: its landing screen opens over the game, or the player
    // leaves the application.
    void ClickBanner(bool leavesApplication = false);
    // The banner's landing screen closes.
    void DismissBannerScreen();

  private:
    struct Show {
        AdUnit unit;
        PlacementInfo placement;
        AdInfo ad;
        double endsAt;
        FrameQueue::Ticket endTicket;
    };
    struct BannerState {
        BannerSize size;
        BannerPosition position;
        std::string placementName;
        bool loaded = false;
        bool displayRequested = false;
        bool screenPresented = false;
        AdInfo ad;
        FrameQueue::Ticket loadTicket = 0;
    };

    [[nodiscard]] bool Ready(AdUnit unit) const;
    [[nodiscard]] bool DecideFill(const AdUnitSimulation& unit);
    [[nodiscard]] AdInfo NewAd(AdUnit unit);
    [[nodiscard]] std::optional<PlacementInfo> FindPlacement(AdUnit unit,
                                                             const std::string& name) const;
    void StartRewardedFetch();
    void FinishRewardedFetch(bool fill);
    void FinishRewardedShow(bool completed);
    void FinishInterstitialShow();
    static ErrorInfo Error(int code, std::string description);
    void Log(const std::string& message) const;

    AdMediationSimulatorSettings settings_;
    Engine::RandomSource random_;
    bool initialized_ = false;
    std::set<AdUnit> units_;
    std::optional<bool> consent_;
    AdSegment segment_;
    bool trackNetworkState_ = false;
    std::uint64_t auctions_ = 0;

    struct {
        std::optional<bool> available;
        bool fetching = false;
        bool reportNext = false;
        AdInfo ad;
        FrameQueue::Ticket retryTicket = 0;
    } rewarded_;
    struct {
        bool ready = false;
        bool loading = false;
        AdInfo ad;
    } interstitial_;
    std::optional<BannerState> banner_;
    std::optional<Show> showing_;

    // Expires with the simulator: an answer checks it after each event it raises, so that a
    // listener may replace the network from inside its callback.
    Engine::LifetimeToken lifetime_;
    // Last, so that queued answers go before the state they use.
    FrameQueue queue_;
};

}  // namespace Platform

template <>
struct Engine::EnumNames<Platform::AdUnit> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Platform::AdUnit, const char*>> Names() {
        return {{Platform::AdUnit::RewardedVideo, "RewardedVideo"},
                {Platform::AdUnit::Interstitial, "Interstitial"},
                {Platform::AdUnit::Banner, "Banner"}};
    }
};

template <>
struct Engine::EnumNames<Platform::AdShowOutcome> {
    static constexpr bool defined = true;
    static std::vector<std::pair<Platform::AdShowOutcome, const char*>> Names() {
        return {{Platform::AdShowOutcome::Completed, "Completed"},
                {Platform::AdShowOutcome::Skipped, "Skipped"},
                {Platform::AdShowOutcome::Failed, "Failed"}};
    }
};
