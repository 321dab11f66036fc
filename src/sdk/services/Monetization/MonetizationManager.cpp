/*
 * Brings up the consent, advertising and purchase services and then passes the game's calls on to
 * them. Init() starts purchases and consent together, but takes the outcomes in a fixed order:
 * consent, ads, purchases. Each stage leaves 1 or -1 in its container's CorrectlyInit, and a
 * failed stage does not stop the next. The ad readiness queries read that value directly, while
 * the forwarding calls ask CheckService first and turn its message into a rejected promise or a
 * logged error. Once ads are up, the service's events are relayed to the manager's own.
 */
#include "sdk/services/Monetization/MonetizationManager.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::Monetization {
namespace {

using Tools::LogSource;
using Tools::ShellLog;

// Calls start() and gives its promise; a throw, or no service, gives a rejected promise.
template <class F>
Platform::Promise<void> StartStage(bool present, F&& start) {
    // A missing service takes the same path as a failed one, so the chain in Init() needs a single
    // way to handle both.
    if (!present) {
        return Platform::Promise<void>::Rejected(std::runtime_error("No service supplied"));
    }
    try {
        return start();
    } catch (...) {
        // Without this, a throw from the purchase service's Init() would leave
        // MonetizationManager::Init() before consent had even started.
        return Platform::Promise<void>::Rejected(std::current_exception());
    }
}

// T has to be named by the caller, as in Refused<bool>(...), because it cannot be deduced from the
// message.
template <class T>
Platform::Promise<T> Refused(const std::string& message) {
    return Platform::Promise<T>::Rejected(std::runtime_error(message));
}

}  // namespace

// Obtains the services without calling their Init(); that waits for Init() below.
MonetizationManager::MonetizationManager()
    : _iapContainer(MonetizationServices::MakePurchases()),
      _adsContainer(MonetizationServices::MakeAds()),
      // Shared with every other user of consent.
      _gdprContainer(&GDPRManager::Instance()) {}

MonetizationManager::~MonetizationManager() = default;

Platform::Promise<bool> MonetizationManager::Init() {
    // The continuations below may run in later frames, after the manager is gone. Each one that
    // touches members tests this watch first and otherwise does nothing.
    const auto alive = lifetime_.Watch();
    Platform::Promise<bool> result;

    IMonetizationPurchases* purchases = _iapContainer.Service();
    // Started before consent and left to run alongside it; its outcome is only taken up at the end
    // of the chain, where purchaseInit is returned.
    Platform::Promise<void> purchaseInit =
        StartStage(purchases != nullptr, [purchases] { return purchases->Init(); });
    // Taken after the purchase service's Init() has returned, so work done synchronously inside
    // that call is not part of the measured time.
    const double startTime = Engine::Time::timeAsDouble();

    GDPRManager* consent = _gdprContainer.Service();
    Platform::Promise<void> consentInit =
        StartStage(consent != nullptr, [consent] { return consent->Init(); });

    // Each stage is a Catch followed by a Then. The Catch records -1 and lets the chain go on, so
    // the Then runs after success and failure alike and tells them apart by CorrectlyInit still
    // being 0. If consent fails, its value becomes -1, the next step skips the "Initialized
    // correctly" log, and ads are started all the same.
    consentInit
        .Catch([this, alive](const std::exception_ptr& error) {
            if (!alive) {
                return;
            }
            _gdprContainer.CorrectlyInit = -1;
            ShellLog::LogError(LogSource::GDPR,
                               "Fail to Init : " + Engine::ExceptionMessage(error));
        })
        .Then([this, alive]() -> Platform::Promise<void> {
            if (!alive) {
                return Platform::Promise<void>::Resolved();
            }
            if (_gdprContainer.CorrectlyInit == 0) {
                _gdprContainer.CorrectlyInit = 1;
                ShellLog::Log(LogSource::GDPR, "Initialized correctly");
            }
            // Runs whether consent succeeded or failed, and before the ads service starts.
            ExternalServices::Analytics::AnalyticsCenter::Init();
            IMonetizationAds* ads = _adsContainer.Service();
            return StartStage(ads != nullptr, [ads] { return ads->Init(); });
        })
        .Catch([this, alive](const std::exception_ptr& error) {
            if (!alive) {
                return;
            }
            _adsContainer.CorrectlyInit = -1;
            ShellLog::LogError(LogSource::Ads, "Fail to Init : " + Engine::ExceptionMessage(error));
        })
        .Then([this, alive, purchaseInit]() -> Platform::Promise<void> {
            if (!alive) {
                return Platform::Promise<void>::Resolved();
            }
            if (_adsContainer.CorrectlyInit == 0) {
                _adsContainer.CorrectlyInit = 1;
                // Connected only after a successful ads init, so events the service raises while
                // initialising do not reach the manager's listeners.
                SetUpAdsEvents();
                ShellLog::Log(LogSource::Ads, "Initialized correctly");
            }
            // Makes the chain wait for the purchase init begun at the top; a rejection lands in
            // the Catch below.
            return purchaseInit;
        })
        .Catch([this, alive](const std::exception_ptr& error) {
            if (!alive) {
                return;
            }
            _iapContainer.CorrectlyInit = -1;
            ShellLog::LogError(LogSource::IAP, "Fail to Init : " + Engine::ExceptionMessage(error));
        })
        .Then([this, alive, startTime] {
            if (!alive || _iapContainer.CorrectlyInit != 0) {
                return;
            }
            _iapContainer.CorrectlyInit = 1;
            ShellLog::Log(LogSource::IAP, "Initialized correctly");
            // Counts up to the moment the chain gets here, so waits for consent and ads are
            // included: if the store is ready after 1 s but ads take 4 s, about 4 s is reported.
            const double elapsed = Engine::Time::timeAsDouble() - startTime;
            std::ostringstream line;
            line << elapsed << " iap init time";
            Engine::Debug::Log(line.str());
            // The event carries whole seconds, cut rather than rounded: 4.8 is logged as 4.8 but
            // sent as 4.
            ExternalServices::Analytics::AnalyticsCenter::SendGamePlayEvent(
                "iap init time", 1.0f, {{"time", static_cast<int>(std::trunc(elapsed))}});
        })
        .Finally([this, alive, result] {
            // Settles even when a step above threw; never rejects.
            if (result.IsPending()) {
                // Resolves false when the manager is gone. A purchase failure delays nothing
                // further and does not make it false, since IsCorrectlyInit() looks at ads and
                // consent only.
                result.Resolve(alive.Alive() && IsCorrectlyInit());
            }
        })
        .Catch([](const std::exception_ptr& error) { Engine::Debug::LogException(error); });
    // Usually still pending here; the continuations share its state through their captured copy
    // and settle it later.
    return result;
}

// Purchases are left out on purpose of this test and have their own in IAPCorrectlyInit(), so a
// game can run with ads while the store is unavailable.
bool MonetizationManager::IsCorrectlyInit() const {
    return _adsContainer.IsCorrectlyInit() && _gdprContainer.IsCorrectlyInit();
}

bool MonetizationManager::IAPCorrectlyInit() const {
    return _iapContainer.IsCorrectlyInit();
}

bool MonetizationManager::IsRewardedReady() {
    // The order matters: CorrectlyInit becomes 1 only after StartStage found a service, so the
    // pointer is not touched before that. Until then the answer is false, with nothing logged.
    return _adsContainer.CorrectlyInit == 1 && _adsContainer.Service()->IsRewardedReady();
}

bool MonetizationManager::IsInterstitialReady() {
    return _adsContainer.CorrectlyInit == 1 && _adsContainer.Service()->IsInterstitialReady();
}

bool MonetizationManager::IsDisplayingBanner() {
    return _adsContainer.CorrectlyInit == 1 && _adsContainer.Service()->IsDisplayingBanner();
}

Platform::Promise<bool> MonetizationManager::DisplayInterstitial(const std::string& location,
                                                                 bool conditionalDisplay,
                                                                 bool loadingScreen) {
    // CheckService gives a message when the call cannot go ahead and nothing otherwise. The caller
    // sees a refusal as a rejection, not as a promise resolved with false.
    if (auto refused = CheckService(_adsContainer, IMonetizationAds::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return _adsContainer.Service()->DisplayInterstitial(location, conditionalDisplay,
                                                        loadingScreen);
}

Platform::Promise<bool> MonetizationManager::DisplayRewarded(const std::string& location,
                                                             std::function<void()> rewardCallback,
                                                             bool loadingScreen) {
    if (auto refused = CheckService(_adsContainer, IMonetizationAds::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return _adsContainer.Service()->DisplayRewarded(location, std::move(rewardCallback),
                                                    loadingScreen);
}

Platform::Promise<bool> MonetizationManager::DisplayBanner() {
    if (auto refused = CheckService(_adsContainer, IMonetizationAds::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return _adsContainer.Service()->DisplayBanner();
}

void MonetizationManager::HideBanner() {
    // With no promise to reject, a refusal is logged and the call has no effect.
    if (auto refused = CheckService(_adsContainer, IMonetizationAds::FullTypeName)) {
        Engine::Debug::LogError(*refused);
        return;
    }
    _adsContainer.Service()->HideBanner(true);
}

Platform::Promise<bool> MonetizationManager::ReDisplayBanner() {
    if (auto refused = CheckService(_adsContainer, IMonetizationAds::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return _adsContainer.Service()->ReDisplayBanner();
}

bool MonetizationManager::IsConditionalDisplay() {
    if (auto refused = CheckService(_adsContainer, IMonetizationAds::FullTypeName)) {
        Engine::Debug::LogError(*refused);
        // The caller cannot tell this false from the service's own answer; only the log shows the
        // refusal.
        return false;
    }
    return _adsContainer.Service()->IsConditionalDisplay();
}

Platform::Promise<bool> MonetizationManager::BuyInApp(const std::string& name) {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return _iapContainer.Service()->BuyInApp(name);
}

Platform::Promise<bool> MonetizationManager::BuyNoAds() {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return _iapContainer.Service()->BuyNoAds();
}

Platform::Promise<bool> MonetizationManager::ConsumeInApp(const std::string& name) {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    // Consuming answers at once, so the promise is already resolved. A product that could not be
    // consumed gives false; only a refusal by CheckService rejects.
    return Platform::Promise<bool>::Resolved(_iapContainer.Service()->ConsumeProduct(name));
}

Platform::Promise<bool> MonetizationManager::ConsumeNoAds() {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        return Refused<bool>(*refused);
    }
    return Platform::Promise<bool>::Resolved(_iapContainer.Service()->ConsumeNoAds());
}

bool MonetizationManager::HasBought(const std::string& name) {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        Engine::Debug::LogError(*refused);
        // False here means unknown rather than not bought, so a caller that acts on it should
        // first check IAPCorrectlyInit().
        return false;
    }
    return _iapContainer.Service()->HasBought(name);
}

bool MonetizationManager::HasNoAds() {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        Engine::Debug::LogError(*refused);
        return false;
    }
    return _iapContainer.Service()->HasNoAds();
}

// Has the refusal pattern of the buy calls, with the product list as the result type.
Platform::Promise<std::vector<IAPProduct>> MonetizationManager::RestorePurchase() {
    if (auto refused = CheckService(_iapContainer, IMonetizationPurchases::FullTypeName)) {
        return Refused<std::vector<IAPProduct>>(*refused);
    }
    return _iapContainer.Service()->RestorePurchases();
}

void MonetizationManager::DisplayGDPR(const std::string& location) {
    if (auto refused = CheckService(_gdprContainer, GDPRFullTypeName)) {
        Engine::Debug::LogError(*refused);
        return;
    }
    _gdprContainer.Service()->ShowPopUp(location);
}

void MonetizationManager::SetUpAdsEvents() {
    // Needs a non-null ads service, which the caller in Init() ensures by getting here only after
    // ads initialised.
    _adsContainer.Service()->RelayTo(*this, adsConnections_);
}

// Forwards each event of this set to its namesake in target and appends the connections to the
// caller's list. A second call with the same target would connect everything again, and listeners
// would then hear each event twice.
void AdsEventSet::RelayTo(AdsEventSet& target, std::vector<Engine::Connection>& connections) {
    const auto relayText = [&](AdsTextEvent& from, AdsTextEvent& to) {
        // The handler refers to the target's event itself, so target has to outlive the
        // connection.
        connections.push_back(from.Connect([&to](const std::string& text) { to.Emit(text); }));
    };
    const auto relay = [&](AdsEvent& from, AdsEvent& to) {
        connections.push_back(from.Connect([&to] { to.Emit(); }));
    };
    // An event added to the set needs its own line here, or listeners on the target will not hear
    // it. Events with a text use relayText, the others relay.
    relayText(BannerLoaded, target.BannerLoaded);
    relayText(BannerHidden, target.BannerHidden);
    relay(BannerShown, target.BannerShown);
    relayText(InterstitialLoaded, target.InterstitialLoaded);
    relayText(InterstitialClosed, target.InterstitialClosed);
    relay(InterstitialStarted, target.InterstitialStarted);
    relayText(RewardedLoaded, target.RewardedLoaded);
    relayText(RewardedClosed, target.RewardedClosed);
    relay(RewardedStarted, target.RewardedStarted);
    relayText(RewardedRewarded, target.RewardedRewarded);
}

}  // namespace Vorlin::Services::Monetization
