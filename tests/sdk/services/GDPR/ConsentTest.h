#pragma once
// Fixture for the consent service and its pop-up: a fresh runtime on the shipped assets, a
// scripted geolocation bridge and the static state of a fresh process, before and after each test.
// Restart() ends the run and starts a new one on the same data folder, as a new process would.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/vendors/GeolocationBridge.h"
#include "sdk/environment/Cache/DataCache.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Analytics/IAnalyticsProvider.h"
#include "sdk/services/GDPR/GDPRConfig.h"
#include "sdk/services/GDPR/GDPRManager.h"
#include "sdk/services/GDPR/GDPRPopUpPage.h"
#include "sdk/services/GDPR/GDPRTypes.h"
#include "sdk/services/GDPR/VorlinGDPRPopUp.h"
#include "sdk/services/GDPR/VorlinGDPRProvider.h"
#include "sdk/toolkit/Runtime/GameTimer.h"
#include "sdk/toolkit/Runtime/MainThreadExecutor.h"
#include "sdk/toolkit/Services/ServiceState.h"
#include "sdk/toolkit/ShellLog.h"

namespace ConsentTests {

using Vorlin::Services::ExternalServices::GDPR::CONSENT_TARGET;
using Vorlin::Services::ExternalServices::GDPR::CONSENT_TYPE;
using Vorlin::Services::ExternalServices::GDPR::GDPRManager;
using Vorlin::Services::ExternalServices::GDPR::GDPRSettings;
using Vorlin::Services::ExternalServices::GDPR::VorlinGDPRPopUp;
using Vorlin::Services::ExternalServices::GDPR::VorlinGDPRProvider;
using STATE = VorlinGDPRProvider::STATE;

inline constexpr CONSENT_TARGET kAllKinds[] = {CONSENT_TARGET::ANALYTICS, CONSENT_TARGET::ADS,
                                               CONSENT_TARGET::COPPA, CONSENT_TARGET::ALREADY_READ};

// An analytics provider that writes down the events it is handed ("key {parameters}") and the
// consent it was told.
class RecordingAnalytics final
    : public Vorlin::Services::ExternalServices::Analytics::IAnalyticsProvider {
  public:
    struct Record {
        std::vector<std::string> events;
        std::optional<bool> consent;
    };
    explicit RecordingAnalytics(std::shared_ptr<Record> record) : record_(std::move(record)) {}

    bool IsReady() override { return true; }
    void Init() override {}
    void SendTransaction(const std::string&, const std::string&, int, double,
                         const std::optional<std::string>&, const std::optional<std::string>&,
                         const std::optional<std::string>&) override {}
    void SendEvent(
        const std::string& key, float,
        Vorlin::Services::ExternalServices::Analytics::AnalyticsParameters parameters) override {
        record_->events.push_back(key + " " + parameters.ToString());
    }
    void SetUserConsent(bool consent) override { record_->consent = consent; }

  private:
    std::shared_ptr<Record> record_;
};

class ConsentTest : public TestHarness::SdkTest {
  protected:
    // The bridge of this run; it stays until the next Restart.
    Platform::ScriptedGeolocationBridge& UseBridge(
        Platform::ScriptedGeolocationBridge::Answers answers) {
        auto bridge = std::make_unique<Platform::ScriptedGeolocationBridge>(std::move(answers));
        auto& reference = *bridge;
        Platform::Vendors::SetGeolocation(std::move(bridge));
        return reference;
    }
    Platform::ScriptedGeolocationBridge& InEurope(bool inEurope) {
        Platform::ScriptedGeolocationBridge::Answers answers;
        answers.inEurope = inEurope;
        return UseBridge(std::move(answers));
    }

    // Analytics as a game-play provider sees it, once the analytics front has started.
    [[nodiscard]] std::shared_ptr<RecordingAnalytics::Record> RecordAnalytics() {
        auto record = std::make_shared<RecordingAnalytics::Record>();
        Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter::RegisterProviderFactory(
            Vorlin::Services::ExternalServices::Analytics::PROVIDERS::FACEBOOK,
            [record] { return std::make_unique<RecordingAnalytics>(record); });
        return record;
    }
    void StartAnalytics() {
        Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter::Init();
        Step(30);
    }

    // A new run in which the bridge is asked afresh (the next UseBridge or InEurope sets it).
    void Restart(TestHarness::EngineOptions options = {}) {
        StopRuntime();
        ResetProcessState();
        Platform::Vendors::ResetGeolocation();
        StartRuntime(std::move(options));
    }

    [[nodiscard]] static GDPRManager& Consent() { return GDPRManager::Instance(); }
    [[nodiscard]] static VorlinGDPRPopUp* PopUp() {
        auto* provider = dynamic_cast<VorlinGDPRProvider*>(Consent().provider());
        return provider != nullptr ? provider->popup() : nullptr;
    }
    // An object of the pop-up by its path under the pop-up's root ("FirstPage/AcceptButton").
    [[nodiscard]] static Engine::GameObject& Child(std::string_view path) {
        VorlinGDPRPopUp* popup = PopUp();
        if (popup == nullptr) {
            throw std::logic_error("no consent pop-up");
        }
        Engine::Transform* found = popup->transform()->Find(path);
        if (found == nullptr) {
            throw std::logic_error("no " + std::string(path) + " in the consent pop-up");
        }
        return *found->gameObject();
    }
    template <class T>
    [[nodiscard]] static T& On(std::string_view path) {
        T* component = Child(path).GetComponent<T>();
        if (component == nullptr) {
            throw std::logic_error("no such component on " + std::string(path));
        }
        return *component;
    }
    // A tap on a button of the pop-up; false when it could not be used.
    static bool Tap(std::string_view path) { return On<Engine::UI::Button>(path).Click(); }

    // The pages on show, by object name.
    [[nodiscard]] static std::vector<std::string> ShownPages() {
        std::vector<std::string> shown;
        VorlinGDPRPopUp* popup = PopUp();
        if (popup == nullptr) {
            return shown;
        }
        for (const auto& page : popup->Pages) {
            if (page && page->gameObject()->activeSelf()) {
                shown.push_back(page->gameObject()->name());
            }
        }
        return shown;
    }
    [[nodiscard]] static bool BackgroundShown() {
        return PopUp() != nullptr && PopUp()->Background && PopUp()->Background->activeSelf();
    }

    // The text saved settings hold for the consent record ("" when none).
    [[nodiscard]] static std::string StoredConsents() {
        return Engine::PlayerPrefs::GetString(
            Vorlin::Services::DevTools::Cache::DataCache::GetCacheKey(
                GDPRManager::CONSENT_CACHE_KEY));
    }
    [[nodiscard]] static bool ConsentsStored() {
        return Engine::PlayerPrefs::HasKey(
            Vorlin::Services::DevTools::Cache::DataCache::GetCacheKey(
                GDPRManager::CONSENT_CACHE_KEY));
    }
};

}  // namespace ConsentTests
