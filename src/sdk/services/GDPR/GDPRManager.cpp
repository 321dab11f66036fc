/*
 * Keeps the consent record in memory and in the cache, and connects the pop-up provider to the
 * rest of the program. Init creates the provider, subscribes to it and either shows the first-run
 * pop-up or finishes at once. Answers come back through the provider's change event into
 * OnUserConsentChanged, which updates the record, reports the change and caches it. After a close,
 * a queued check may show a reminder for consents not fully accepted.
 */
#include "sdk/services/GDPR/GDPRManager.h"

#include <exception>
#include <utility>

#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/Events/GDPREvents.h"
#include "sdk/services/GDPR/VorlinGDPRProvider.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/ShellLog.h"

namespace Vorlin::Services::ExternalServices::GDPR {
namespace {

using DevTools::Cache::DataCache;
using DevTools::Cache::TIME_UNIT;
using Tools::LogSource;
using Tools::ShellLog;

}  // namespace

GDPRManager::GDPRManager() {
    _userData = DataCache::GetOne<UserData>(CONSENT_CACHE_KEY);
    if (!_userData) {
        // With no cached record an empty one is used, so _userData is never null after
        // construction.
        _userData = std::make_shared<UserData>();
    }
}

GDPRManager::~GDPRManager() = default;

void GDPRManager::Reset() {
    Tools::Singleton<GDPRManager>::Reset();
    // The events are static and would otherwise carry their handlers over to the next instance.
    OnConsentChanged.Clear();
    OnGDPRInitialized.Clear();
    OnPopUpShown.Clear();
    OnPopUpClosed.Clear();
}

Platform::Promise<void> GDPRManager::Init() {
    // The provider doubles as the mark that Init has run, so a second call gets the same promise,
    // even while it is pending.
    if (_provider) {
        return _initPromise;
    }
    // Analytics tells its providers the player's analytics consent; it asks here. (Set here
    // rather than at construction: the source itself may be what constructs the instance.)
    Analytics::AnalyticsCenter::SetUserConsentSource(
        [] { return GDPRManager::Instance().GetUserConsent(CONSENT_TARGET::ANALYTICS); });
    _provider = std::make_unique<VorlinGDPRProvider>();
    _initPromise = Platform::Promise<void>();

    // Connected before firstRunClose_, so at the first close the OnPopUpClosed handlers run before
    // OnGDPRInitialized is raised.
    connections_.push_back(_provider->OnPopUpClosed().Connect([this] { OnClosed(); }));
    // The shown handlers as they are now; later ones are not told.
    for (auto& handler : OnPopUpShown.Handlers()) {
        connections_.push_back(_provider->OnPopUpShown().Connect(std::move(handler)));
    }
    connections_.push_back(_provider->OnProviderChangedConsent().Connect(
        [this](CONSENT_TARGET key, CONSENT_TYPE consentType) {
            OnUserConsentChanged(key, consentType);
        }));
    // Must be connected before the event is raised below. Without a pop-up that happens within
    // this call, and the promise would stay pending. The check for pending guards against a second
    // raise.
    connections_.push_back(OnGDPRInitialized.Connect([promise = _initPromise] {
        if (promise.IsPending()) {
            promise.Resolve();
        }
    }));

    if (IsGDPRNeeded()) {
        // Runs once, when the first-run pop-up closes.
        firstRunClose_ = _provider->OnPopUpClosed().Connect([this] {
            firstRunClose_.Disconnect();
            ScheduleNotificationCheck();
            OnGDPRInitialized.Invoke();
        });
        ShowPopUp("Init", false);
    } else {
        ScheduleNotificationCheck();
        OnGDPRInitialized.Invoke();
    }
    return _initPromise;
}

bool GDPRManager::IsInEurope() {
    if (!inEurope_) {
        try {
            // A failure fills the optional too, so the bridge isn't asked again in this run and
            // the error is logged once.
            inEurope_ = Platform::Vendors::Geolocation().isInEurope();
        } catch (...) {
            ShellLog::LogError(LogSource::GDPR,
                               "Can't tell whether the device is in Europe, the player will be "
                               "asked :",
                               Engine::ExceptionMessage(std::current_exception()));
            inEurope_ = true;
        }
    }
    return *inEurope_;
}

bool GDPRManager::IsGDPRNeeded() {
    // The stored record is tested first, so the bridge isn't asked when consents exist.
    return _userData->IsGDPRNeeded() && IsInEurope();
}

bool GDPRManager::IsGDPRNotFullyAccepted() {
    // Nothing stored: nothing to remind of, and no need to ask the bridge.
    if (_userData->IsGDPRNeeded()) {
        return false;
    }
    return IsInEurope() && _userData->NotAllAccepted();
}

GDPRManager::CONSENT_TYPE GDPRManager::GetUserConsent(CONSENT_TARGET key) {
    return GetUserConsent(EnumName(key));
}

GDPRManager::CONSENT_TYPE GDPRManager::GetUserConsent(std::string_view key) {
    if (!IsInEurope()) {
        return CONSENT_TYPE::ACCEPTED;
    }
    return _userData->GetConsent(key);
}

void GDPRManager::ShowPopUp(const std::string& location) {
    ShowPopUp(location, true);
}

void GDPRManager::ShowPopUp(const std::string& location, bool force) {
    // Tested before the provider, so a call outside Europe returns quietly even before Init.
    if (!IsInEurope()) {
        return;
    }
    if (!_provider) {
        ShellLog::LogError(LogSource::GDPR, "No pop-up before Init");
        return;
    }
    Analytics::GDPREvents::PopUpShow(true, location);
    if (force) {
        _provider->ReShowPopUp(location);
    } else {
        _provider->ShowInitPopUp(location);
    }
}

void GDPRManager::ClearCache() {
    DataCache::RemoveOne(CONSENT_CACHE_KEY);
}

void GDPRManager::OnUserConsentChanged(CONSENT_TARGET key, CONSENT_TYPE consentType) {
    // Read before SetConsent replaces it: a first acceptance in Europe reports UNKNOWN as the old
    // state and ACCEPTED as the new one.
    const CONSENT_TYPE oldConsent = GetUserConsent(key);
    // When SetConsent returns false, nothing is reported, raised or cached.
    if (!_userData->SetConsent(EnumName(key), consentType)) {
        return;
    }
    Analytics::GDPREvents::ConsentChange(key, consentType);
    OnConsentChanged.Invoke(key, oldConsent, consentType);
    DataCache::CacheOne(CONSENT_CACHE_KEY, _userData, -1, TIME_UNIT::Milliseconds, true);
}

void GDPRManager::ScheduleNotificationCheck() {
    // The queued work can outlive the instance, so the token is tested before any member is
    // touched. Consents are read when the work runs, so changes made meanwhile count.
    Tools::Runtime::MainThreadExecutor::ExecuteInUpdate([this, alive = lifetime_.Watch()] {
        if (!alive || !_provider) {
            return;
        }
        if (IsGDPRNotFullyAccepted()) {
            _provider->ShowNotification();
        }
    });
}

void GDPRManager::OnClosed() {
    ScheduleNotificationCheck();
    OnPopUpClosed.Invoke();
}

}  // namespace Vorlin::Services::ExternalServices::GDPR
