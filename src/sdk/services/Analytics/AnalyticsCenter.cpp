/*
 * Turns each analytics call into a closure and passes it through two queues on the main thread.
 * The closure first joins the front's queue. Once Create has published the front, WaitForFront
 * runs it, and it puts one delivery per target provider into that provider's own queue, which
 * WaitForProvider empties while the adapter reports ready. Queues, adapters, factories and flags
 * live in one shared State that Reset swaps for a new one. Factories, consent source and creation
 * hook are read while the front is being created, so they have to be set before Init.
 */
#include "sdk/services/Analytics/AnalyticsCenter.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <exception>
#include <set>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/engine/util/Guid.h"
#include "sdk/services/Analytics/AnalyticsProviderConfig.h"
#include "sdk/services/Staff/VorlinerChecker.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ProcessState.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::Analytics {

using Tools::LogSource;
using Tools::ShellLog;
using Tools::Runtime::MainThreadExecutor;

namespace {

std::string ProviderName(PROVIDERS provider) {
    return std::string(EnumName(provider));
}

// An empty list, or one holding ALL, as the front reads it.
std::vector<PROVIDERS> Expand(std::vector<PROVIDERS> providers) {
    // ALL anywhere in the list replaces the whole list: {AWS, ALL} becomes every provider once,
    // not AWS twice. Without ALL the list passes unchanged, duplicates and emptiness included.
    if (std::find(providers.begin(), providers.end(), PROVIDERS::ALL) != providers.end()) {
        return AnalyticsCenter::GetAllProviders();
    }
    return providers;
}

// These two providers get the front's generated id, in an event's parameters or in place of a
// missing transaction id.
bool IsZentrics(PROVIDERS provider) {
    return provider == PROVIDERS::AWS || provider == PROVIDERS::GCP;
}

}  // namespace

// The process-wide state of the front, and the routines that wait for the front and for each
// provider. Routines hold the state weakly: after Reset they end at their next check.
class AnalyticsFront {
  public:
    using Deliver = std::function<void(IAnalyticsProvider&)>;

    // A request waiting for the front; Dispatch runs once the front exists.
    struct Request {
        // Text for the warning when the request is dropped. Nothing looks requests up by it, so
        // two requests with the same key are both kept.
        std::string key;
        std::function<void()> dispatch;
    };
    // A request waiting for one provider.
    struct Pending {
        std::string key;
        Deliver deliver;
    };
    struct ProviderQueue {
        std::deque<Pending> pending;
        // True while a WaitForProvider routine is responsible for this queue. EnqueueFor reads it
        // to avoid starting a second one, and WaitFlag clears it.
        bool waiting = false;
    };

    struct State {
        std::unique_ptr<AnalyticsCenter> instance;
        // Set for the length of Create. It turns away a nested Init from the hook or from an
        // adapter, and it lifts the bound on the front's queue meanwhile.
        bool creating = false;
        std::map<PROVIDERS, AnalyticsCenter::ProviderFactory> factories;
        std::function<GDPR::CONSENT_TYPE()> consentSource;
        // Runs at the beginning of every creation attempt, so it runs again when an Init follows a
        // failed one.
        std::function<void()> creationHook;
        std::deque<Request> waiting;
        bool frontWaiting = false;
        std::map<PROVIDERS, ProviderQueue> queues;
        // The unusable providers already warned about.
        std::set<PROVIDERS> unusableWarned;
    };

    // Clears a wait routine's running flag when the routine ends, also when it is destroyed
    // unstarted or with its runtime.
    class WaitFlag {
      public:
        // A provider selects that provider's waiting flag; an empty optional selects the front's.
        WaitFlag(std::weak_ptr<State> state, std::optional<PROVIDERS> provider)
            : state_(std::move(state)), provider_(provider) {}
        // Coroutine parameters are moved into the coroutine's frame and the originals are then
        // destroyed. The source must be left without a state, or its destructor would clear the
        // flag while the routine is still waiting.
        WaitFlag(WaitFlag&& other) noexcept
            : state_(std::exchange(other.state_, {})), provider_(other.provider_) {}
        WaitFlag& operator=(WaitFlag&&) = delete;
        WaitFlag(const WaitFlag&) = delete;
        WaitFlag& operator=(const WaitFlag&) = delete;
        ~WaitFlag() {
            // The state may have been reset and freed before the routine goes; then there is no
            // flag left to clear.
            const auto state = state_.lock();
            if (!state) {
                return;
            }
            if (provider_) {
                state->queues[*provider_].waiting = false;
            } else {
                state->frontWaiting = false;
            }
        }

      private:
        std::weak_ptr<State> state_;
        std::optional<PROVIDERS> provider_;
    };

    // The front's state, made with the first use; its reset destroys the adapters.
    struct Slot {
        std::shared_ptr<State> state = std::make_shared<State>();
    };
    // Returns the pointer itself by reference, so that Reset can swap the state in place. It is
    // never null: Slot starts with a State and Reset puts a new one in.
    static std::shared_ptr<State>& Current() {
        return Tools::ProcessState<Slot, &AnalyticsCenter::Reset,
                                   Tools::ResetStage::Instances>::Get()
            .state;
    }
    static State& Get() { return *Current(); }

    // Keeps a request until the front exists; checked at the executor's next frame pass.
    static void Enqueue(Request request) {
        auto& state = Get();
        state.waiting.push_back(std::move(request));
        // The bound is for a front that is not there yet; what it asks for itself while it is
        // created, or what comes once it exists, goes on at the next check.
        const bool absent = !state.instance && !state.creating;
        // With 256 requests waiting, the next one makes 257 and the first is dropped. The newest
        // request is kept.
        if (absent && state.waiting.size() > AnalyticsCenter::MaxPendingRequests) {
            ShellLog::LogWarning(LogSource::Analytics, "Analytics not started: dropped the oldest",
                                 "waiting request (" + state.waiting.front().key + ")");
            state.waiting.pop_front();
        }
        if (!state.frontWaiting) {
            // Set before the routine is handed over. If the executor destroyed the routine at
            // once, WaitFlag would reset the flag; setting it afterwards would leave it true with
            // nothing waiting.
            state.frontWaiting = true;
            MainThreadExecutor::ExecuteRoutine(WaitForFront(Current(), WaitFlag(Current(), {})));
        }
    }

    // The flag is taken by value so that it lives in the coroutine's frame and is released with
    // it. The body has no other use for it.
    static Engine::Routine WaitForFront(std::weak_ptr<State> weak, WaitFlag flag) {
        (void)flag;
        for (;;) {
            {
                // The strong reference ends with this block, before the pause below. A sleeping
                // routine therefore does not keep a state alive that Reset has let go.
                const auto state = weak.lock();
                if (!state) {
                    co_return;
                }
                if (state->instance) {
                    // Requests made while these run wait for the next check.
                    std::deque<Request> ready = std::exchange(state->waiting, {});
                    for (auto& request : ready) {
                        request.dispatch();
                    }
                    // Requests added during the pass keep the routine going for another round
                    // after the pause; otherwise it ends, and a later Enqueue starts a new one.
                    if (state->waiting.empty()) {
                        co_return;
                    }
                }
            }
            co_await Engine::WaitForSeconds{AnalyticsCenter::FrontWaitSeconds};
        }
    }

    // Queues a hand-over for one provider; nothing when it has no adapter.
    static void EnqueueFor(PROVIDERS provider, std::string key, Deliver deliver) {
        auto& state = Get();
        // Dispatch reaches this point with the front in place, so a missing entry means that the
        // provider had no factory, gave no adapter or failed to start.
        if (!state.instance || state.instance->_providers.count(provider) == 0) {
            return;
        }
        auto& queue = state.queues[provider];
        // Asked before the request is stored, so an unusable provider neither collects requests
        // nor gets a wait routine.
        if (DropsForUnusable(state, provider)) {
            return;
        }
        queue.pending.push_back(Pending{std::move(key), std::move(deliver)});
        // The same bound as for the front, counted per provider: a slow provider loses its own
        // oldest requests and leaves the other queues alone.
        if (queue.pending.size() > AnalyticsCenter::MaxPendingRequests) {
            ShellLog::LogWarning(LogSource::Analytics, "Provider", ProviderName(provider),
                                 "is not ready: dropped its oldest pending request (" +
                                     queue.pending.front().key + ")");
            queue.pending.pop_front();
        }
        if (!queue.waiting) {
            queue.waiting = true;
            MainThreadExecutor::ExecuteRoutine(
                WaitForProvider(Current(), provider, WaitFlag(Current(), provider)));
        }
    }

    static Engine::Routine WaitForProvider(std::weak_ptr<State> weak, PROVIDERS provider,
                                           WaitFlag flag) {
        (void)flag;
        for (;;) {
            {
                // Holding the state through HandOver keeps the adapter and the queue alive even if
                // a delivery calls Reset. The next lock then fails, unless something else still
                // holds the old state, and the routine ends.
                const auto state = weak.lock();
                if (!state || !HandOver(*state, provider)) {
                    co_return;
                }
            }
            co_await Engine::WaitForSeconds{AnalyticsCenter::ProviderWaitSeconds};
        }
    }

    // Hands the provider its pending requests in order while it is ready; false when nothing is
    // left to wait for.
    static bool HandOver(State& state, PROVIDERS provider) {
        auto& queue = state.queues[provider];
        IAnalyticsProvider* adapter =
            state.instance ? AdapterOf(*state.instance, provider) : nullptr;
        if (adapter == nullptr || DropsForUnusable(state, provider)) {
            queue.pending.clear();
            return false;
        }
        while (!queue.pending.empty()) {
            bool ready = false;
            try {
                ready = adapter->IsReady();
            } catch (...) {
                // Like a failing hand-over: this request goes, the others keep waiting.
                Engine::Debug::LogException(std::current_exception());
                queue.pending.pop_front();
                // The loop asks again for the next request without a pause, so a readiness check
                // that throws three times in a row costs three requests.
                continue;
            }
            if (!ready) {
                return true;
            }
            // Taken out of the queue before delivery, so a delivery that throws is not repeated,
            // and one that makes new requests cannot disturb the entry in hand.
            Pending next = std::move(queue.pending.front());
            queue.pending.pop_front();
            try {
                next.deliver(*adapter);
            } catch (...) {
                Engine::Debug::LogException(std::current_exception());
            }
        }
        return false;
    }

    // True (and the provider's pending requests dropped, with one warning for the provider) when
    // its adapter says it will never be ready.
    static bool DropsForUnusable(State& state, PROVIDERS provider) {
        IAnalyticsProvider* adapter =
            state.instance ? AdapterOf(*state.instance, provider) : nullptr;
        bool unusable = false;
        try {
            // If this check throws, the exception is logged and the provider counts as usable, so
            // its requests stay queued.
            unusable = adapter != nullptr && adapter->IsUnusable();
        } catch (...) {
            Engine::Debug::LogException(std::current_exception());
        }
        if (!unusable) {
            return false;
        }
        auto& queue = state.queues[provider];
        // insert reports true for the first entry of a provider, which limits the warning to one
        // until Reset replaces the set.
        if (state.unusableWarned.insert(provider).second) {
            ShellLog::LogWarning(LogSource::Analytics, "Provider", ProviderName(provider),
                                 "is unusable: its requests are dropped");
        }
        queue.pending.clear();
        return true;
    }

    // Reads the protected map through the friend declaration in AnalyticsCenter. That declaration
    // names a class of the enclosing namespace, so moving AnalyticsFront into the unnamed
    // namespace would break this access.
    static IAnalyticsProvider* AdapterOf(AnalyticsCenter& front, PROVIDERS provider) {
        const auto found = front._providers.find(provider);
        return found == front._providers.end() ? nullptr : found->second.get();
    }

    // The request's id, shared by every provider it goes to: the timestamp, "_" and a GUID.
    static std::string NewEventId() {
        return AnalyticsCenter::GetCurrentUtcTimestamp() + "_" +
               Engine::NewGuid(Engine::GuidFormat::Digits);
    }

    // The provider list is expanded at the call. When the request is dispatched, each listed
    // provider gets its own copy of deliver in its queue, behind the events already there.
    static void UserPropertyRequest(const std::string& key, AnalyticsCenter::ProviderList providers,
                                    std::function<void(IAnalyticsProvider&)> deliver) {
        providers = Expand(std::move(providers));
        Enqueue(Request{"user property " + key,
                        [key, providers = std::move(providers), deliver = std::move(deliver)] {
                            for (const PROVIDERS provider : providers) {
                                EnqueueFor(provider, "user property " + key, deliver);
                            }
                        }});
    }

    static void Create() {
        auto& state = Get();
        if (state.instance || state.creating) {
            return;
        }
        state.creating = true;
        struct CreatingFlag {
            // Fetches the state again instead of using the reference above, which would dangle if
            // a Reset had replaced the state during creation. It runs on every way out, the
            // failing one included.
            ~CreatingFlag() { Get().creating = false; }
        } creatingFlag;
        // A failing hook is logged and creation goes on without it.
        if (state.creationHook) {
            try {
                state.creationHook();
            } catch (...) {
                ShellLog::LogError(LogSource::Analytics, "Start-up step failed:",
                                   Engine::ExceptionMessage(std::current_exception()));
            }
        }
        // make_unique cannot reach the protected constructor; this class can, as a friend.
        std::unique_ptr<AnalyticsCenter> front(new AnalyticsCenter());
        try {
            // The front is not published yet, so IsInitialized is false and GetProvider returns
            // null while adapters start. An exception that leaves this call destroys the front
            // together with any adapters already started, and a later Init builds new ones.
            front->DefineProviders();
        } catch (...) {
            // Whoever started the front (the monetization front, before advertising) goes on;
            // requests keep waiting and a later Init tries again.
            ShellLog::LogError(LogSource::Analytics, "Analytics could not start:",
                               Engine::ExceptionMessage(std::current_exception()));
            return;
        }
        // Only from here do waiting requests go on.
        Get().instance = std::move(front);
    }
};

AnalyticsCenter::~AnalyticsCenter() = default;

void AnalyticsCenter::Init() {
    AnalyticsFront::Create();
}

bool AnalyticsCenter::IsInitialized() {
    return AnalyticsFront::Get().instance != nullptr;
}

// Works in two passes: first every adapter is made, then consent is read once, and then each
// adapter is told and started. An adapter that fails in either pass is logged and missing from
// _providers, which later makes EnqueueFor skip its requests.
void AnalyticsCenter::DefineProviders() {
    auto& state = AnalyticsFront::Get();
    std::vector<PROVIDERS> order{PROVIDERS::FACEBOOK,  PROVIDERS::TENJIN, PROVIDERS::GAME_ANALYTICS,
                                 PROVIDERS::AMPLITUDE, PROVIDERS::GCP,    PROVIDERS::AWS};
    for (const auto& [provider, factory] : state.factories) {
        // The map iterates in ascending order, so providers outside the fixed list are appended
        // ascending.
        if (std::find(order.begin(), order.end(), provider) == order.end()) {
            order.push_back(provider);
        }
    }
    // The registered order, for the start-up below.
    std::vector<PROVIDERS> registered;
    for (const PROVIDERS provider : order) {
        const auto found = state.factories.find(provider);
        if (found == state.factories.end() || !found->second) {
            continue;
        }
        try {
            if (auto adapter = found->second()) {
                _providers[provider] = std::move(adapter);
                registered.push_back(provider);
            }
        } catch (...) {
            ShellLog::LogError(
                LogSource::Analytics, "Provider", ProviderName(provider),
                "could not be created:", Engine::ExceptionMessage(std::current_exception()));
        }
    }

    GDPR::CONSENT_TYPE consent = GDPR::CONSENT_TYPE::UNKNOWN;
    if (state.consentSource) {
        try {
            consent = state.consentSource();
        } catch (...) {
            ShellLog::LogError(LogSource::Analytics, "Consent could not be read:",
                               Engine::ExceptionMessage(std::current_exception()));
        }
    }
    // Every answer other than ACCEPTED, UNKNOWN included, is passed on as false.
    const bool consentFlag = consent == GDPR::CONSENT_TYPE::ACCEPTED;

    for (const PROVIDERS provider : registered) {
        try {
            auto& adapter = *_providers.at(provider);
            // Consent comes before Init, so an adapter already knows the answer when it starts.
            adapter.SetUserConsent(consentFlag);
            adapter.Init();
        } catch (...) {
            // The provider fails alone: it is left out, the others go on.
            ShellLog::LogError(LogSource::Analytics, "Provider", ProviderName(provider),
                               "failed to start and is left out:",
                               Engine::ExceptionMessage(std::current_exception()));
            // Covers a throw from either call above. Erasing destroys the adapter, and later
            // requests for the provider are skipped.
            _providers.erase(provider);
        }
    }

    const bool isVorliner = VorlinerChecker::VorlinerChecker::IsVorliner("");
    SetUserProperty("is Vorliner", isVorliner, {});
}

void AnalyticsCenter::SendEvent(const std::string& key, float value, AnalyticsParameters parameters,
                                ProviderList providers) {
    if (providers.empty()) {
        ShellLog::LogWarning(LogSource::Analytics, "No providers defined, not sending anything!");
    }
    // Fixes the targets at the call. With {AMPLITUDE, AWS} one request enters the front's queue
    // and later becomes two deliveries, the one for AWS with the id added.
    providers = Expand(std::move(providers));
    AnalyticsFront::Enqueue(AnalyticsFront::Request{
        key, [key, value, parameters = std::move(parameters), providers = std::move(providers)] {
            const std::string id = AnalyticsFront::NewEventId();
            if (providers.empty()) {
                Engine::Debug::LogWarning("Event " + key +
                                          " couldn't be sent because no provider was given.");
                return;
            }
            for (const PROVIDERS provider : providers) {
                // Each provider gets its own copy, so the id set for AWS or GCP does not show up
                // in another provider's parameters. Both receive the same id for one event.
                AnalyticsParameters copy = parameters;
                if (IsZentrics(provider)) {
                    copy.Set("id", id);
                }
                AnalyticsFront::EnqueueFor(
                    provider, key, [key, value, copy = std::move(copy)](IAnalyticsProvider& to) {
                        to.SendEvent(key, value, copy);
                    });
            }
        }});
}

void AnalyticsCenter::SendGamePlayEvent(const std::string& key, float value,
                                        AnalyticsParameters parameters) {
    // The configured list is copied into the request, so a later change to the settings does not
    // affect events already waiting.
    SendEvent(key, value, std::move(parameters), GetGamePlayProviders());
}

void AnalyticsCenter::SendUAEvent(const std::string& key, float value,
                                  AnalyticsParameters parameters) {
    SendEvent(key, value, std::move(parameters), GetUAProviders());
}

// Goes to the full provider list, whatever the game-play and UA settings say. Everything is
// captured by value because delivery can happen long after the caller's strings are gone.
void AnalyticsCenter::SendTransaction(const std::string& productId, const std::string& currencyCode,
                                      int quantity, double unitPrice,
                                      std::optional<std::string> transactionId,
                                      std::optional<std::string> receipt,
                                      std::optional<std::string> signature) {
    AnalyticsFront::Enqueue(AnalyticsFront::Request{
        "transaction " + productId,
        [productId, currencyCode, quantity, unitPrice, transactionId = std::move(transactionId),
         receipt = std::move(receipt), signature = std::move(signature)] {
            const std::string id = AnalyticsFront::NewEventId();
            const bool noTransactionId = !transactionId || transactionId->empty();
            for (const PROVIDERS provider : GetAllProviders()) {
                // Starts from the caller's value for each provider. With an empty string given,
                // AWS and GCP get the generated id while the others still receive the empty
                // string.
                std::optional<std::string> givenId = transactionId;
                if (IsZentrics(provider) && noTransactionId) {
                    givenId = id;
                }
                AnalyticsFront::EnqueueFor(
                    provider, "transaction " + productId, [=](IAnalyticsProvider& to) {
                        to.SendTransaction(productId, currencyCode, quantity, unitPrice, givenId,
                                           receipt, signature);
                    });
            }
        }});
}

void AnalyticsCenter::SetUserProperty(const std::string& key, int value, ProviderList providers) {
    AnalyticsFront::UserPropertyRequest(
        key, std::move(providers),
        [key, value](IAnalyticsProvider& to) { to.SetUserProperty(key, value); });
}

void AnalyticsCenter::SetUserProperty(const std::string& key, bool value, ProviderList providers) {
    AnalyticsFront::UserPropertyRequest(
        key, std::move(providers),
        [key, value](IAnalyticsProvider& to) { to.SetUserProperty(key, value); });
}

void AnalyticsCenter::SetUserProperty(const std::string& key, float value, ProviderList providers) {
    AnalyticsFront::UserPropertyRequest(
        key, std::move(providers),
        [key, value](IAnalyticsProvider& to) { to.SetUserProperty(key, value); });
}

void AnalyticsCenter::SetUserProperty(const std::string& key, std::optional<std::string> value,
                                      ProviderList providers) {
    AnalyticsFront::UserPropertyRequest(key, std::move(providers),
                                        [key, value = std::move(value)](IAnalyticsProvider& to) {
                                            to.SetUserProperty(key, value);
                                        });
}

void AnalyticsCenter::SetUserProperty(const std::string& key, const std::string& value,
                                      ProviderList providers) {
    SetUserProperty(key, std::optional<std::string>(value), std::move(providers));
}

// Without this overload a string literal would choose the bool version, because a pointer converts
// to bool by a built-in conversion, which is preferred over constructing a string.
void AnalyticsCenter::SetUserProperty(const std::string& key, const char* value,
                                      ProviderList providers) {
    SetUserProperty(key, value == nullptr ? std::nullopt : std::optional<std::string>(value),
                    std::move(providers));
}

// Uses the same queues as the properties, so a provider receives the save after the values set
// before it. In a drop warning it appears as "user property save".
void AnalyticsCenter::SaveUserProperties(ProviderList providers) {
    AnalyticsFront::UserPropertyRequest("save", std::move(providers),
                                        [](IAnalyticsProvider& to) { to.SaveUserProperties(); });
}

AnalyticsCenter::ProviderList AnalyticsCenter::GetAllProviders() {
    ProviderList all;
    for (const auto& [provider, name] : Engine::EnumNames<PROVIDERS>::Names()) {
        (void)name;
        if (provider != PROVIDERS::ALL) {
            all.push_back(provider);
        }
    }
    // Sorting by enum value makes the result independent of the order of the name table.
    std::sort(all.begin(), all.end());
    return all;
}

const AnalyticsCenter::ProviderList& AnalyticsCenter::GetGamePlayProviders() {
    return AnalyticsProviderConfig::Instance().gamePlayProvidersConfig;
}

const AnalyticsCenter::ProviderList& AnalyticsCenter::GetUAProviders() {
    return AnalyticsProviderConfig::Instance().uaProvidersConfig;
}

AnalyticsCenter::ProviderList AnalyticsCenter::GetGamePlayProviders(PROVIDERS exclude) {
    ProviderList copy = GetGamePlayProviders();
    // Removes one occurrence: if the configured list names the provider twice, the second stays. A
    // provider that is not listed leaves the copy unchanged.
    if (const auto found = std::find(copy.begin(), copy.end(), exclude); found != copy.end()) {
        copy.erase(found);
    }
    return copy;
}

std::string AnalyticsCenter::GetCurrentUtcTimestamp() {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(Engine::Time::UtcNow().time_since_epoch())
            .count();
    // The count wraps into the signed 32-bit range: 2147483647 is written as it is, and one second
    // later the text is -2147483648.
    return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(seconds)));
}

// Factories are read in DefineProviders, so registering one after the front exists does not add an
// adapter to it.
void AnalyticsCenter::RegisterProviderFactory(PROVIDERS provider, ProviderFactory factory) {
    auto& factories = AnalyticsFront::Get().factories;
    if (factory) {
        factories[provider] = std::move(factory);
    } else {
        factories.erase(provider);
    }
}

bool AnalyticsCenter::HasProviderFactory(PROVIDERS provider) {
    const auto& factories = AnalyticsFront::Get().factories;
    const auto found = factories.find(provider);
    return found != factories.end() && static_cast<bool>(found->second);
}

// The source is called during creation, and adapters are told its answer then. Setting another
// source later does not tell a running front's adapters anything.
void AnalyticsCenter::SetUserConsentSource(std::function<CONSENT_TYPE()> source) {
    AnalyticsFront::Get().consentSource = std::move(source);
}

void AnalyticsCenter::SetCreationHook(std::function<void()> hook) {
    AnalyticsFront::Get().creationHook = std::move(hook);
}

// The front keeps ownership. The pointer must not be deleted, nor kept beyond a Reset.
IAnalyticsProvider* AnalyticsCenter::GetProvider(PROVIDERS provider) {
    auto& state = AnalyticsFront::Get();
    return state.instance ? AnalyticsFront::AdapterOf(*state.instance, provider) : nullptr;
}

// Counts the second stage alone: a request still waiting for the front is not included, so the
// result before Init is 0. Using find avoids creating an empty queue just by asking.
std::size_t AnalyticsCenter::PendingRequestCount(PROVIDERS provider) {
    auto& queues = AnalyticsFront::Get().queues;
    const auto found = queues.find(provider);
    return found == queues.end() ? 0 : found->second.pending.size();
}

void AnalyticsCenter::Reset() {
    // The old state goes first, so that its adapters are destroyed while nothing refers to them.
    auto old = std::exchange(AnalyticsFront::Current(), std::make_shared<AnalyticsFront::State>());
    // Frees the old state unless a wait routine is using it at this moment; in that case it goes
    // when that routine lets go.
    old.reset();
    AnalyticsProviderConfig::Reset();
}

}  // namespace Vorlin::Services::ExternalServices::Analytics
