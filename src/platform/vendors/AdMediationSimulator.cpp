/*
 * Plays the part of an ad network in memory: loads, shows and closes are decided from the settings
 * and a seeded random source, then told to listeners as events. Public calls check and change the
 * state at once but post their events to queue_, so listeners do not run inside the call. Rewarded
 * videos and interstitials share the one showing_ slot and cannot overlap; banners keep their own
 * state. Init with a key must come first, since loads and shows fail until then. Rewarded videos
 * fetch themselves again after each show, while interstitials and banners load only on request.
 */
#include "platform/vendors/AdMediationSimulator.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/TypeRegistry.h"

namespace Platform {
namespace {

const char* OutcomeName(AdShowOutcome outcome) {
    switch (outcome) {
        case AdShowOutcome::Completed:
            return "completed";
        case AdShowOutcome::Skipped:
            return "skipped";
        case AdShowOutcome::Failed:
            return "failed";
    }
    // Reached only by a value outside the enumerators. The switch has no default label, so
    // compilers that check enum switches can point out an enumerator added later.
    return "failed";
}

// FindPlacement falls back on these names when the settings list no placement for a unit.
std::string BuiltInPlacementName(AdUnit unit) {
    switch (unit) {
        case AdUnit::RewardedVideo:
            return "DefaultRewardedVideo";
        case AdUnit::Interstitial:
            return "DefaultInterstitial";
        case AdUnit::Banner:
            return "DefaultBanner";
    }
    return "Default";
}

}  // namespace

void RegisterAdMediationSimulatorTypes() {
    auto& registry = Engine::TypeRegistry::Global();
    registry.AddRecord<AdUnitSimulation>("AdUnitSimulation")
        .Field("fillRate", &AdUnitSimulation::fillRate)
        .Field("loadSeconds", &AdUnitSimulation::loadSeconds)
        .Field("showSeconds", &AdUnitSimulation::showSeconds)
        .Field("showOutcome", &AdUnitSimulation::showOutcome);
    registry.AddRecord<AdPlacementSimulation>("AdPlacementSimulation")
        .Field("name", &AdPlacementSimulation::name)
        .Field("unit", &AdPlacementSimulation::unit)
        .Field("rewardName", &AdPlacementSimulation::rewardName)
        .Field("rewardAmount", &AdPlacementSimulation::rewardAmount);
    // The asset inherits its settings from AdMediationSimulatorSettings, so the fields are named
    // through that base. A setting added to the struct needs its own line here to be registered.
    registry.Add<AdMediationSimulatorAsset, Engine::ScriptableObject>("AdMediationSimulatorAsset")
        .Field("rewardedVideo", &AdMediationSimulatorSettings::rewardedVideo)
        .Field("interstitial", &AdMediationSimulatorSettings::interstitial)
        .Field("banner", &AdMediationSimulatorSettings::banner)
        .Field("rewardedRetrySeconds", &AdMediationSimulatorSettings::rewardedRetrySeconds)
        .Field("rewardAfterClose", &AdMediationSimulatorSettings::rewardAfterClose)
        .Field("placements", &AdMediationSimulatorSettings::placements)
        .Field("seed", &AdMediationSimulatorSettings::seed);
}

// random_ reads the seed from settings_, not from the parameter, which has been moved from by
// then; this relies on settings_ being declared before random_. Changing the seed later through
// settings() does not restart the draws.
AdMediationSimulator::AdMediationSimulator(AdMediationSimulatorSettings settings)
    : settings_(std::move(settings)), random_(settings_.seed) {}

AdMediationSimulator::~AdMediationSimulator() = default;

std::unique_ptr<AdMediationSimulator> AdMediationSimulator::FromSettingsAsset() {
    AdMediationSimulatorSettings settings;
    if (Engine::Runtime::Current() != nullptr) {
        if (const auto* asset = Engine::Resources::Load<AdMediationSimulatorAsset>(
                AdMediationSimulatorAsset::ResourcePath)) {
            // Copies only the settings part of the asset, so later changes through settings()
            // leave the loaded asset as it was.
            settings = *asset;
        }
    }
    return std::make_unique<AdMediationSimulator>(std::move(settings));
}

void AdMediationSimulator::Log(const std::string& message) const {
    Engine::Debug::Log("[AdMediationSimulator] " + message);
}

ErrorInfo AdMediationSimulator::Error(int code, std::string description) {
    return ErrorInfo{code, std::move(description)};
}

// Init fills units_ once, so a unit left out of that call is refused in the same way as a network
// that was not started.
bool AdMediationSimulator::Ready(AdUnit unit) const {
    return initialized_ && units_.contains(unit);
}

// Rates of 0 or below and of 1 or above are settled without a draw, so they do not advance the
// seeded sequence that the units share.
bool AdMediationSimulator::DecideFill(const AdUnitSimulation& unit) {
    if (unit.fillRate >= 1.0) {
        return true;
    }
    // Written as a negated comparison so that a NaN rate, for which every comparison is false,
    // also counts as no fill.
    if (!(unit.fillRate > 0.0)) {
        return false;
    }
    // With a fill rate of 0.25, a draw of 0.2 fills and a draw of 0.25 does not.
    return random_.Value() < unit.fillRate;
}

// Called only when a load has filled, so failed loads use up no auction number: the first filled
// ad of any unit gets "simulated-auction-1". The segment is the one set at that moment, and the
// placement name is left for the caller to add.
AdInfo AdMediationSimulator::NewAd(AdUnit unit) {
    AdInfo ad;
    ad.auctionId = "simulated-auction-" + std::to_string(++auctions_);
    ad.adUnit = std::string(AdUnitName(unit));
    ad.adNetwork = "Simulator";
    ad.instanceName = "Simulator " + std::string(AdUnitName(unit));
    ad.segmentName = segment_.segmentName;
    return ad;
}

// An empty name picks the first listed placement of the unit. A given name must match a listed
// placement of the same unit, so an interstitial placement is not found for a banner.
std::optional<PlacementInfo> AdMediationSimulator::FindPlacement(AdUnit unit,
                                                                 const std::string& name) const {
    for (const auto& placement : settings_.placements) {
        if (placement.unit == unit && (name.empty() || placement.name == name)) {
            return PlacementInfo{placement.name, placement.rewardName, placement.rewardAmount};
        }
    }
    // Only an empty name reaches the built-in default. If the placements list has been emptied,
    // asking for "" still gives "DefaultBanner" for a banner, but asking for "DefaultBanner" by
    // name finds nothing.
    if (name.empty()) {
        return unit == AdUnit::RewardedVideo
                   ? PlacementInfo{BuiltInPlacementName(unit), "Virtual Item", 1}
                   : PlacementInfo{BuiltInPlacementName(unit), "", 0};
    }
    return std::nullopt;
}

// --- start-up ---

void AdMediationSimulator::Init(const std::string& appKey, const std::vector<AdUnit>& adUnits) {
    std::string names;
    for (AdUnit unit : adUnits) {
        names += (names.empty() ? "" : ", ") + std::string(AdUnitName(unit));
    }
    // Logs the length of the key in place of the key, so a key of 8 characters appears only as the
    // number 8.
    Log("Init with an application key of " + std::to_string(appKey.size()) +
        " characters, ad units: " + (names.empty() ? std::string("all") : names));
    if (initialized_) {
        Engine::Debug::LogWarning("[AdMediationSimulator] Init called again: ignored");
        return;
    }
    // initialized_ is still false here, so a later Init with a key can start the network.
    if (appKey.empty()) {
        Engine::Debug::LogError(
            "[AdMediationSimulator] Init without an application key: the network stays off");
        return;
    }
    initialized_ = true;
    if (adUnits.empty()) {
        units_ = {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner};
    } else {
        // units_ is a set, so a unit listed twice counts once.
        units_.insert(adUnits.begin(), adUnits.end());
    }
    if (units_.contains(AdUnit::RewardedVideo)) {
        // Makes the first fetch report its result whether or not it fills.
        rewarded_.reportNext = true;
        StartRewardedFetch();
    }
}

// The flag is only stored for tracksNetworkState(); loads and shows do not depend on it.
void AdMediationSimulator::ShouldTrackNetworkState(bool track) {
    Log(std::string("ShouldTrackNetworkState ") + (track ? "true" : "false"));
    trackNetworkState_ = track;
}

// The answer is only stored. consent() stays empty until the first call, which keeps "never asked"
// apart from a refusal.
void AdMediationSimulator::SetConsent(bool consent) {
    Log(std::string("SetConsent ") + (consent ? "true" : "false"));
    consent_ = consent;
}

// Applies to ads that fill from now on, including loads already under way; ads that have filled
// keep the segment name they were given.
void AdMediationSimulator::SetSegment(const AdSegment& segment) {
    Log("SetSegment \"" + segment.segmentName + "\"");
    segment_ = segment;
}

// --- rewarded videos ---

void AdMediationSimulator::StartRewardedFetch() {
    if (!Ready(AdUnit::RewardedVideo) || rewarded_.fetching || rewarded_.available == true ||
        (showing_ && showing_->unit == AdUnit::RewardedVideo)) {
        return;
    }
    // A fetch started early replaces the waiting retry. With a retry due in 10 seconds,
    // LoadRewardedVideo after 4 seconds fetches at once, and the old retry must not fire later on
    // its own.
    if (rewarded_.retryTicket != 0) {
        queue_.Cancel(std::exchange(rewarded_.retryTicket, 0));
    }
    rewarded_.fetching = true;
    const bool fill = DecideFill(settings_.rewardedVideo);
    queue_.Post([this, fill] { FinishRewardedFetch(fill); }, settings_.rewardedVideo.loadSeconds);
}

// Stores the result and plans a retry before raising the event, so a listener sees the new state.
// The event comes last and no member is touched after it, so a listener may replace the network.
void AdMediationSimulator::FinishRewardedFetch(bool fill) {
    rewarded_.fetching = false;
    // available starts empty, which differs from both true and false. Starting from empty, the
    // results false, false, true are reported, silent, reported, unless reportNext forces the
    // second one out as well.
    const bool report = rewarded_.reportNext || rewarded_.available != fill;
    rewarded_.reportNext = false;
    rewarded_.available = fill;
    rewarded_.ad = fill ? NewAd(AdUnit::RewardedVideo) : AdInfo{};
    if (!fill && settings_.rewardedRetrySeconds > 0.0) {
        rewarded_.retryTicket = queue_.Post(
            [this] {
                // The ticket belongs to the task now running, so it is cleared first; otherwise
                // StartRewardedFetch would try to cancel it.
                rewarded_.retryTicket = 0;
                StartRewardedFetch();
            },
            settings_.rewardedRetrySeconds);
    }
    if (report) {
        RewardedVideoAvailabilityChanged.Emit(fill, rewarded_.ad);
    }
}

void AdMediationSimulator::LoadRewardedVideo() {
    Log("LoadRewardedVideo");
    if (!Ready(AdUnit::RewardedVideo)) {
        queue_.Post([this] { RewardedVideoAvailabilityChanged.Emit(false, AdInfo{}); });
        return;
    }
    if (rewarded_.available == true) {
        queue_.Post([this] { RewardedVideoAvailabilityChanged.Emit(true, rewarded_.ad); });
        return;
    }
    // Set before the fetch is asked for because StartRewardedFetch may return early. If a fetch is
    // already running, that one carries the answer; during a rewarded show, the fetch that follows
    // the show does.
    rewarded_.reportNext = true;
    StartRewardedFetch();
}

bool AdMediationSimulator::IsRewardedVideoAvailable() const {
    return Ready(AdUnit::RewardedVideo) && rewarded_.available == true;
}

std::optional<PlacementInfo> AdMediationSimulator::GetPlacementInfo(
    const std::string& placementName) const {
    return FindPlacement(AdUnit::RewardedVideo, placementName);
}

// The checks run before anything is changed, so a refused show leaves the loaded video in place.
// Once they pass, the video is used up whatever the outcome.
void AdMediationSimulator::ShowRewardedVideo(const std::string& placementName) {
    Log("ShowRewardedVideo \"" + placementName + "\"");
    // The error and ad are captured by value because the event is raised after this call has
    // returned. Refusals pass no ad, so listeners get an empty one.
    auto fail = [this](ErrorInfo error, AdInfo ad = {}) {
        Log("ShowRewardedVideo fails: " + error.ToString());
        queue_.Post([this, error, ad] { RewardedVideoAdShowFailed.Emit(error, ad); });
    };
    if (!Ready(AdUnit::RewardedVideo)) {
        fail(Error(AdErrorCode::NotInitialized, "The mediation network is not initialised"));
        return;
    }
    if (showing_) {
        fail(Error(AdErrorCode::ShowInProgress, "An ad is already showing"));
        return;
    }
    const auto placement = FindPlacement(AdUnit::RewardedVideo, placementName);
    if (!placement) {
        fail(Error(AdErrorCode::PlacementNotFound, "No placement named " + placementName));
        return;
    }
    if (rewarded_.available != true) {
        fail(Error(AdErrorCode::NoAdToShow, "No rewarded video is available"));
        return;
    }
    // Copied before the stored ad is cleared; the copy carries the placement name to the events of
    // this show.
    AdInfo ad = rewarded_.ad;
    ad.placementName = placement->placementName;
    // IsRewardedVideoAvailable turns false at once, ahead of the queued event. The next fetch is
    // compared with this false, so a fill is reported as a change and a miss stays silent unless a
    // report was asked for.
    rewarded_.available = false;
    rewarded_.ad = AdInfo{};
    const AdShowOutcome outcome = settings_.rewardedVideo.showOutcome;
    Log(std::string("The rewarded video will end ") + OutcomeName(outcome));
    if (outcome == AdShowOutcome::Failed) {
        fail(Error(AdErrorCode::ShowFailed, "The ad could not be played"), ad);
        queue_.Post([this] { RewardedVideoAvailabilityChanged.Emit(false, AdInfo{}); });
        // showing_ was not set on this path, so the next fetch can start right away instead of
        // waiting for a show to end.
        StartRewardedFetch();
        return;
    }
    queue_.Post([this, ad] { RewardedVideoAdOpened.Emit(ad); });
    queue_.Post([this] { RewardedVideoAvailabilityChanged.Emit(false, AdInfo{}); });
    queue_.Post([this] { RewardedVideoAdStarted.Emit(); });
    // A negative show time counts as 0.
    const double seconds = std::max(0.0, settings_.rewardedVideo.showSeconds);
    const bool completed = outcome == AdShowOutcome::Completed;
    const auto ticket = queue_.Post([this, completed] { FinishRewardedShow(completed); }, seconds);
    // The ticket is kept so that CloseShowingAd can cancel the planned end, and its due time so
    // that Showing can work out the seconds left.
    showing_ = Show{AdUnit::RewardedVideo, *placement, ad, queue_.DueTime(ticket), ticket};
}

// Runs from the task that ShowRewardedVideo or CloseShowingAd queued, and needs showing_ to be
// set. A completed show raises the reward and ended events around the close; otherwise only the
// closed event is raised.
void AdMediationSimulator::FinishRewardedShow(bool completed) {
    const Show shown = std::move(*showing_);
    // Must come before StartRewardedFetch, which refuses to fetch while a rewarded video is
    // showing. It also lets a listener start an interstitial from its callback.
    showing_.reset();
    StartRewardedFetch();
    // Several events follow and any listener may destroy this object, so alive is checked before
    // going on. shown and rewardFirst are locals, but the event members belong to the simulator.
    const auto alive = lifetime_.Watch();
    const bool rewardFirst = !settings_.rewardAfterClose;
    if (completed && rewardFirst) {
        RewardedVideoAdRewarded.Emit(shown.placement, shown.ad);
        if (!alive) {
            return;
        }
    }
    if (completed) {
        RewardedVideoAdEnded.Emit();
        if (!alive) {
            return;
        }
    }
    RewardedVideoAdClosed.Emit(shown.ad);
    if (!alive) {
        return;
    }
    if (completed && !rewardFirst) {
        RewardedVideoAdRewarded.Emit(shown.placement, shown.ad);
    }
}

// --- interstitials ---

void AdMediationSimulator::LoadInterstitial() {
    Log("LoadInterstitial");
    if (!Ready(AdUnit::Interstitial)) {
        queue_.Post([this] {
            InterstitialAdLoadFailed.Emit(
                Error(AdErrorCode::NotInitialized, "The mediation network is not initialised"));
        });
        return;
    }
    if (interstitial_.ready) {
        queue_.Post([this] { InterstitialAdReady.Emit(interstitial_.ad); });
        return;
    }
    // The second call gets no event of its own; the answer to the running load serves both.
    if (interstitial_.loading) {
        Log("An interstitial is loading already");
        return;
    }
    interstitial_.loading = true;
    const bool fill = DecideFill(settings_.interstitial);
    queue_.Post(
        [this, fill] {
            // Cleared before the events, so a listener told of a failed load can call
            // LoadInterstitial again from its callback. Nothing retries by itself here.
            interstitial_.loading = false;
            if (!fill) {
                InterstitialAdLoadFailed.Emit(
                    Error(AdErrorCode::NoFill, "No interstitial to serve (no fill)"));
                return;
            }
            interstitial_.ready = true;
            interstitial_.ad = NewAd(AdUnit::Interstitial);
            InterstitialAdReady.Emit(interstitial_.ad);
        },
        settings_.interstitial.loadSeconds);
}

bool AdMediationSimulator::IsInterstitialReady() const {
    return Ready(AdUnit::Interstitial) && interstitial_.ready;
}

// Follows the same order of checks as ShowRewardedVideo, and a refusal likewise keeps the loaded
// interstitial.
void AdMediationSimulator::ShowInterstitial(const std::string& placementName) {
    Log("ShowInterstitial \"" + placementName + "\"");
    auto fail = [this](ErrorInfo error, AdInfo ad = {}) {
        Log("ShowInterstitial fails: " + error.ToString());
        queue_.Post([this, error, ad] { InterstitialAdShowFailed.Emit(error, ad); });
    };
    if (!Ready(AdUnit::Interstitial)) {
        fail(Error(AdErrorCode::NotInitialized, "The mediation network is not initialised"));
        return;
    }
    if (showing_) {
        fail(Error(AdErrorCode::ShowInProgress, "An ad is already showing"));
        return;
    }
    const auto placement = FindPlacement(AdUnit::Interstitial, placementName);
    if (!placement) {
        fail(Error(AdErrorCode::PlacementNotFound, "No placement named " + placementName));
        return;
    }
    if (!interstitial_.ready) {
        fail(Error(AdErrorCode::NoAdToShow, "No interstitial is loaded"));
        return;
    }
    AdInfo ad = interstitial_.ad;
    ad.placementName = placement->placementName;
    // Frees the slot as the show begins, so LoadInterstitial can fetch the next one while this one
    // is still on screen.
    interstitial_.ready = false;
    interstitial_.ad = AdInfo{};
    const AdShowOutcome outcome = settings_.interstitial.showOutcome;
    Log(std::string("The interstitial will end ") + OutcomeName(outcome));
    if (outcome == AdShowOutcome::Failed) {
        fail(Error(AdErrorCode::ShowFailed, "The ad could not be played"), ad);
        return;
    }
    queue_.Post([this, ad] { InterstitialAdOpened.Emit(ad); });
    queue_.Post([this, ad] { InterstitialAdShowSucceeded.Emit(ad); });
    const auto ticket = queue_.Post([this] { FinishInterstitialShow(); },
                                    std::max(0.0, settings_.interstitial.showSeconds));
    showing_ = Show{AdUnit::Interstitial, *placement, ad, queue_.DueTime(ticket), ticket};
}

void AdMediationSimulator::FinishInterstitialShow() {
    // Copied out because the reset on the next step destroys the stored ad. Clearing showing_
    // before the event lets a listener show another ad at once.
    const AdInfo ad = showing_->ad;
    showing_.reset();
    InterstitialAdClosed.Emit(ad);
}

// --- banners ---

void AdMediationSimulator::LoadBanner(const BannerSize& size, BannerPosition position,
                                      const std::string& placementName) {
    Log("LoadBanner " + size.description + " at the " +
        (position == BannerPosition::TOP ? "top" : "bottom") + " \"" + placementName + "\"");
    auto fail = [this](ErrorInfo error) {
        Log("LoadBanner fails: " + error.ToString());
        queue_.Post([this, error] { BannerAdLoadFailed.Emit(error); });
    };
    if (!Ready(AdUnit::Banner)) {
        fail(Error(AdErrorCode::NotInitialized, "The mediation network is not initialised"));
        return;
    }
    const auto placement = FindPlacement(AdUnit::Banner, placementName);
    if (!placement) {
        fail(Error(AdErrorCode::PlacementNotFound, "No placement named " + placementName));
        return;
    }
    // Comes after the checks, so a refused load leaves the current banner alone. It also cancels a
    // load still pending, whose task would otherwise act on the new banner's state.
    DestroyBanner();
    const bool fill = DecideFill(settings_.banner);
    // The new state starts with displayRequested false, so every LoadBanner needs its own
    // DisplayBanner, even when the previous banner was visible.
    banner_.emplace();
    banner_->size = size;
    banner_->position = position;
    banner_->placementName = placement->placementName;
    banner_->loadTicket = queue_.Post(
        [this, fill] {
            if (!fill) {
                // Dropped before the event, so a listener can call LoadBanner from its callback
                // and have its new banner kept.
                banner_.reset();
                BannerAdLoadFailed.Emit(Error(AdErrorCode::NoFill, "No banner to serve (no fill)"));
                return;
            }
            // Zero means no load is pending, so DestroyBanner will not cancel a task that has
            // already run.
            banner_->loadTicket = 0;
            banner_->loaded = true;
            banner_->ad = NewAd(AdUnit::Banner);
            banner_->ad.placementName = banner_->placementName;
            BannerAdLoaded.Emit(banner_->ad);
        },
        settings_.banner.loadSeconds);
}

void AdMediationSimulator::DisplayBanner() {
    Log("DisplayBanner");
    if (!banner_) {
        Engine::Debug::LogWarning("[AdMediationSimulator] DisplayBanner without a banner");
        return;
    }
    // Only records the wish. A banner still loading becomes visible when its load fills, while a
    // call made before LoadBanner has nothing to record it on.
    banner_->displayRequested = true;
}

void AdMediationSimulator::HideBanner() {
    Log("HideBanner");
    if (banner_) {
        banner_->displayRequested = false;
    }
}

void AdMediationSimulator::DestroyBanner() {
    if (!banner_) {
        return;
    }
    Log("DestroyBanner");
    if (banner_->loadTicket != 0) {
        queue_.Cancel(banner_->loadTicket);
    }
    banner_.reset();
}

std::optional<AdMediationSimulator::BannerView> AdMediationSimulator::Banner() const {
    if (!banner_) {
        return std::nullopt;
    }
    // Visibility is derived here from the load and the display request instead of being stored, so
    // HideBanner and DisplayBanner can toggle a loaded banner without a new load.
    return BannerView{banner_->size,
                      banner_->position,
                      banner_->placementName,
                      banner_->loaded,
                      banner_->loaded && banner_->displayRequested,
                      banner_->screenPresented};
}

// --- the player ---

std::optional<AdMediationSimulator::ShowingAd> AdMediationSimulator::Showing() const {
    if (!showing_) {
        return std::nullopt;
    }
    // The end task runs in a frame at or after its due time, so the difference can dip below zero:
    // an end at 12.0 seen at 12.02 gives 0.
    return ShowingAd{showing_->unit, showing_->placement.placementName,
                     std::max(0.0, showing_->endsAt - FrameQueue::Now())};
}

// Replaces the planned end with one queued without delay, so closing goes through the same finish
// methods as running out of time.
void AdMediationSimulator::CloseShowingAd() {
    if (!showing_) {
        return;
    }
    Log("The player closes the ad");
    // Without this the old end would still run later and find showing_ empty or holding another
    // ad. Closing twice before the next frame is covered too, since endTicket then names the first
    // close.
    queue_.Cancel(showing_->endTicket);
    if (showing_->unit == AdUnit::RewardedVideo) {
        showing_->endTicket = queue_.Post([this] { FinishRewardedShow(false); });
    } else {
        showing_->endTicket = queue_.Post([this] { FinishInterstitialShow(); });
    }
    showing_->endsAt = queue_.DueTime(showing_->endTicket);
}

void AdMediationSimulator::ClickShowingAd() {
    if (!showing_) {
        return;
    }
    Log("The player clicks the ad");
    if (showing_->unit == AdUnit::Interstitial) {
        queue_.Post([this, ad = showing_->ad] { InterstitialAdClicked.Emit(ad); });
    }
}

void AdMediationSimulator::ClickBanner(bool leavesApplication) {
    // A banner whose landing screen is open takes no further click until DismissBannerScreen.
    if (!banner_ || !banner_->loaded || !banner_->displayRequested || banner_->screenPresented) {
        Engine::Debug::LogWarning("[AdMediationSimulator] No visible banner to click");
        return;
    }
    Log(std::string("The player clicks the banner") +
        (leavesApplication ? " and leaves the application" : ""));
    const AdInfo ad = banner_->ad;
    queue_.Post([this, ad] { BannerAdClicked.Emit(ad); });
    if (leavesApplication) {
        queue_.Post([this, ad] { BannerAdLeftApplication.Emit(ad); });
    } else {
        // Set now and not when the event is raised, so a second click in the same frame is already
        // refused.
        banner_->screenPresented = true;
        queue_.Post([this, ad] { BannerAdScreenPresented.Emit(ad); });
    }
}

void AdMediationSimulator::DismissBannerScreen() {
    if (!banner_ || !banner_->screenPresented) {
        return;
    }
    Log("The banner's landing screen closes");
    banner_->screenPresented = false;
    // Captures a copy of the ad, so the event still has its data if the banner is destroyed before
    // the queue runs.
    queue_.Post([this, ad = banner_->ad] { BannerAdScreenDismissed.Emit(ad); });
}

}  // namespace Platform
