#pragma once
// AnalyticsCenter: the one door for analytics. Events, purchases and user properties go to the
// providers a caller names (ALL standing for every one), to the configured game-play or UA list,
// or to every provider; each provider is an adapter over one outside analytics service.
//
//   AnalyticsCenter::Init();                                    // once, after consent settled
//   AnalyticsCenter::SendGamePlayEvent("open menu", 1, {{"name", "shop"}});
//   AnalyticsCenter::SetUserProperty("coins", 12, {PROVIDERS::AMPLITUDE});
//
// Requests never fail towards the caller and never block it. Each waits on the main thread until
// the front has been created and then, per provider, until that provider is ready; requests made
// before Init are kept until it has run. Every provider keeps one queue of its pending requests,
// handed over in the order they were made once it is ready; past MaxPendingRequests the oldest
// is dropped with a warning. The requests waiting for the front itself are bounded the same way.
// A provider that says it is unusable (IAnalyticsProvider::IsUnusable) gets nothing: its requests
// are dropped, with one warning for the provider.
//
// Adapters come from factories registered per provider before Init (the vendor adapters and the
// Zentrics back-ends register theirs); a provider without a factory is simply absent, and
// requests for it are skipped. An adapter that throws while it is made or started is left out;
// the others go on, and so does Init's caller (a failure of the front's own set-up is logged, and
// a later Init tries again). Main thread only.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/services/Analytics/AnalyticsParameters.h"
#include "sdk/services/Analytics/IAnalyticsProvider.h"
#include "sdk/services/SharedEnums.h"

namespace Vorlin::Services::ExternalServices::Analytics {

class AnalyticsCenter {
  public:
    using PROVIDERS = Analytics::PROVIDERS;
    using ProviderList = std::vector<PROVIDERS>;
    using ProviderFactory = std::function<std::unique_ptr<IAnalyticsProvider>()>;
    using CONSENT_TYPE = GDPR::CONSENT_TYPE;

    // Pending requests kept per provider (and waiting for the front) before the oldest goes.
    static constexpr std::size_t MaxPendingRequests = 256;
    // Pauses of game time between two checks.
    static constexpr float FrontWaitSeconds = 0.2f;
    static constexpr float ProviderWaitSeconds = 0.05f;

    AnalyticsCenter(const AnalyticsCenter&) = delete;
    AnalyticsCenter& operator=(const AnalyticsCenter&) = delete;
    virtual ~AnalyticsCenter();

    // Creates the front once; later calls do nothing.
    static void Init();
    // Whether Init has created the front.
    [[nodiscard]] static bool IsInitialized();

    // Fans the event out to the providers (in list order; a provider listed twice gets it
    // twice). The key "id" is the front's: it carries the request's id to AWS and GCP.
    static void SendEvent(const std::string& key, float value, AnalyticsParameters parameters,
                          ProviderList providers);
    static void SendGamePlayEvent(const std::string& key, float value,
                                  AnalyticsParameters parameters = {});
    static void SendUAEvent(const std::string& key, float value,
                            AnalyticsParameters parameters = {});
    // To every provider. AWS and GCP get the request's id when the transaction id is absent or
    // empty; the others get it unchanged.
    static void SendTransaction(const std::string& productId, const std::string& currencyCode,
                                int quantity, double unitPrice,
                                std::optional<std::string> transactionId,
                                std::optional<std::string> receipt,
                                std::optional<std::string> signature);

    // An empty list sets nothing, silently.
    static void SetUserProperty(const std::string& key, int value, ProviderList providers);
    static void SetUserProperty(const std::string& key, bool value, ProviderList providers);
    static void SetUserProperty(const std::string& key, float value, ProviderList providers);
    static void SetUserProperty(const std::string& key, std::optional<std::string> value,
                                ProviderList providers);
    static void SetUserProperty(const std::string& key, const std::string& value,
                                ProviderList providers);
    // A null pointer is a null text.
    static void SetUserProperty(const std::string& key, const char* value, ProviderList providers);
    static void SaveUserProperties(ProviderList providers);

    // Every provider but ALL, ascending (a new list each call).
    [[nodiscard]] static ProviderList GetAllProviders();
    // The settings asset's lists themselves.
    [[nodiscard]] static const ProviderList& GetGamePlayProviders();
    [[nodiscard]] static const ProviderList& GetUAProviders();
    // A copy of the game-play list without the first occurrence of exclude.
    [[nodiscard]] static ProviderList GetGamePlayProviders(PROVIDERS exclude);
    // Whole seconds since 1970-01-01 UTC on the engine's wall clock, truncated to 32 bits.
    [[nodiscard]] static std::string GetCurrentUtcTimestamp();

    // --- seams filled by other services ---
    // The adapter factory of a provider; the vendor adapters and the Zentrics back-ends register
    // theirs before Init. Registering again replaces the factory; an empty one removes it.
    static void RegisterProviderFactory(PROVIDERS provider, ProviderFactory factory);
    [[nodiscard]] static bool HasProviderFactory(PROVIDERS provider);
    // Where the player's analytics consent comes from: the consent service registers itself here.
    // Without a source (or when it throws) consent counts as UNKNOWN, so adapters are told false.
    static void SetUserConsentSource(std::function<CONSENT_TYPE()> source);
    // Run first when the front is created; the SDK's start-up wiring (Vorlin::InstallSdkHooks)
    // puts the player profile's first-version bookkeeping here.
    static void SetCreationHook(std::function<void()> hook);

    // The adapter of a provider once the front exists, else null.
    [[nodiscard]] static IAnalyticsProvider* GetProvider(PROVIDERS provider);
    // Requests waiting for a provider (0 for one without an adapter).
    [[nodiscard]] static std::size_t PendingRequestCount(PROVIDERS provider);

    // Back to a fresh process: no front, no pending request, no factory, source or hook. Running
    // wait routines end at their next check. For tests; part of the
    // process-wide reset (Tools::ResetServiceState).
    static void Reset();

  protected:
    AnalyticsCenter() = default;

    // Fills _providers: the registered factories' adapters in the order FACEBOOK, TENJIN,
    // GAME_ANALYTICS, AMPLITUDE, GCP, AWS (then any other registered provider, ascending), each
    // told the consent and started; then the staff flag as user property "is Vorliner".
    virtual void DefineProviders();

    std::map<PROVIDERS, std::unique_ptr<IAnalyticsProvider>> _providers;

  private:
    // The front's process-wide state and its wait routines (in the source file).
    friend class AnalyticsFront;
};

}  // namespace Vorlin::Services::ExternalServices::Analytics
