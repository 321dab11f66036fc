#pragma once
// GDPRManager: the player's privacy consents. On the first start in Europe it asks for them with
// the consent pop-up and holds its initialisation until the player has closed it; it stores the
// answers in the persistent cache ("consent_key_cache", no expiry) and answers the consent
// queries of analytics and advertising. Outside Europe every consent reads ACCEPTED and no pop-up
// is ever shown.
//
//   GDPRManager::Instance().Init().Then([] { /* start analytics and ads */ });
//   if (GDPRManager::Instance().GetUserConsent(CONSENT_TARGET::ADS) == CONSENT_TYPE::ACCEPTED) ...
//   GDPRManager::Instance().ShowPopUp("Settings");   // the consent choices, on request
//
// Whether the device is in Europe is asked of the geolocation bridge once per run, when first
// needed. When the bridge fails, the failure is logged and the answer counts as unknown: the
// player is asked, as in Europe.
//
// Main thread only. The events are process-wide; Reset() forgets them with the instance.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/LifetimeToken.h"
#include "platform/engine/Signal.h"
#include "platform/promise/Promise.h"
#include "sdk/services/GDPR/GDPRDelegates.h"
#include "sdk/services/GDPR/IPopUpProvider.h"
#include "sdk/services/GDPR/UserData.h"
#include "sdk/services/SharedEnums.h"
#include "sdk/toolkit/Services/Singleton.h"

namespace Vorlin::Services::ExternalServices::GDPR {

class GDPRManager final : public Tools::Singleton<GDPRManager> {
  public:
    using CONSENT_TARGET = GDPR::CONSENT_TARGET;
    using CONSENT_TYPE = GDPR::CONSENT_TYPE;

    static constexpr const char* CONSENT_CACHE_KEY = "consent_key_cache";

    ~GDPRManager();

    // Starts the consent handling on the first call; every call returns the same promise. It
    // resolves at once when no pop-up is needed, else when the first-run pop-up has closed. It is
    // never rejected.
    [[nodiscard]] Platform::Promise<void> Init();

    // No consent stored and (maybe) in Europe.
    [[nodiscard]] bool IsGDPRNeeded();
    // Some stored consent reads other than ACCEPTED (never outside Europe).
    [[nodiscard]] bool IsGDPRNotFullyAccepted();
    [[nodiscard]] CONSENT_TYPE GetUserConsent(CONSENT_TARGET key);
    // ACCEPTED outside Europe; else the stored state, UNKNOWN when none is stored.
    [[nodiscard]] CONSENT_TYPE GetUserConsent(std::string_view key);
    // Opens the pop-up on the consent choices (in Europe only).
    void ShowPopUp(const std::string& location);
    // Removes the stored record; the consents held in memory stay until the next start.
    void ClearCache();

    // The pop-up provider, null before the first Init.
    [[nodiscard]] IPopUpProvider* provider() const { return _provider.get(); }

    // Raised for every stored change: kind, old state, new state.
    static inline GDPRConsentChangedEvent OnConsentChanged;
    // Raised once the consent handling is over (the first-run pop-up closed, or none needed).
    static inline GDPRInitializedEvent OnGDPRInitialized;
    // The handlers connected here when Init first runs are told of every pop-up shown; handlers
    // connected later are not.
    static inline GDPRPopUpShownEvent OnPopUpShown;
    // Raised at every close of the pop-up.
    static inline GDPROnPopUpClosedEvent OnPopUpClosed;

    // Back to a fresh process: the instance and every handler of the events forgotten. For tests
    // and simulated restarts; the stored record stays.
    static void Reset();

  private:
    friend class Tools::Singleton<GDPRManager>;
    GDPRManager();

    [[nodiscard]] bool IsInEurope();
    void ShowPopUp(const std::string& location, bool force);
    void OnUserConsentChanged(CONSENT_TARGET key, CONSENT_TYPE consentType);
    void ScheduleNotificationCheck();
    void OnClosed();

    Libs::JSON::JSONRef<UserData> _userData;
    std::unique_ptr<IPopUpProvider> _provider;
    Platform::Promise<void> _initPromise;
    // The bridge's answer for this run; empty until first asked.
    std::optional<bool> inEurope_;
    std::vector<Engine::Connection> connections_;
    Engine::Connection firstRunClose_;
    // Lets work queued for a later frame tell that the instance is gone.
    Engine::LifetimeToken lifetime_;
};

}  // namespace Vorlin::Services::ExternalServices::GDPR
