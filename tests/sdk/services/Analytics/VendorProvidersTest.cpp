// The four vendor adapters as the shipped program has them (registered by their factories),
// driven through the analytics front, against the recording vendor stand-ins.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/vendors/Analytics/AmplitudeSdk.h"
#include "platform/vendors/Analytics/FacebookAppEvents.h"
#include "platform/vendors/Analytics/GameAnalyticsSdk.h"
#include "platform/vendors/Analytics/TenjinSdk.h"
#include "platform/vendors/SocialNetwork.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Analytics/AnalyticsTest.h"
#include "sdk/services/Analytics/Providers/AmplitudeProvider.h"
#include "sdk/services/Analytics/Providers/GameAnalyticsProvider.h"
#include "sdk/services/Analytics/Providers/TenjinProvider.h"
#include "sdk/services/Analytics/Providers/VendorProviders.h"

namespace {

using namespace AnalyticsTests;
using Lines = std::vector<std::string>;
using Vorlin::Environment::ServiceSettings;
using Vorlin::Services::ExternalServices::Analytics::AmplitudeProvider;
using Vorlin::Services::ExternalServices::Analytics::GameAnalyticsProvider;
using Vorlin::Services::ExternalServices::Analytics::TenjinProvider;
using CONSENT_TYPE = AnalyticsCenter::CONSENT_TYPE;

const std::vector<PROVIDERS> Vendors{PROVIDERS::FACEBOOK, PROVIDERS::TENJIN,
                                     PROVIDERS::GAME_ANALYTICS, PROVIDERS::AMPLITUDE};

class VendorProvidersTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        facebook =
            Install<Platform::RecordingFacebookAppEvents>(Platform::Vendors::SetFacebookEvents);
        social = Install<Platform::SocialNetworkSimulator>(Platform::Vendors::SetSocial);
        tenjin = Install<Platform::RecordingTenjin>(Platform::Vendors::SetTenjin);
        gameAnalytics =
            Install<Platform::RecordingGameAnalytics>(Platform::Vendors::SetGameAnalytics);
        amplitude = Install<Platform::RecordingAmplitude>(Platform::Vendors::SetAmplitude);
        Vorlin::Services::ExternalServices::Analytics::RegisterVendorProviders();
    }

    template <class T, class Setter>
    T* Install(Setter set) {
        auto made = std::make_unique<T>();
        T* raw = made.get();
        set(std::move(made));
        return raw;
    }

    // Keys and the consent source are set before Init, because start-up depends on them. The
    // lambda copies the consent value, as it outlives this call. Start-up calls stay in the
    // recordings, so a test that wants only later calls must clear them.
    void StartWithKeys(CONSENT_TYPE consent = CONSENT_TYPE::ACCEPTED) {
        ServiceSettings::Set(TenjinProvider::ApiKeySetting, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
        ServiceSettings::Set(AmplitudeProvider::ApiKeySetting, "amplitude-test-key");
        AnalyticsCenter::SetUserConsentSource([consent] { return consent; });
        AnalyticsCenter::Init();
        Settle();
    }

    void ClearCalls() {
        facebook->ClearCalls();
        tenjin->ClearCalls();
        gameAnalytics->ClearCalls();
        amplitude->ClearCalls();
    }

    Platform::RecordingFacebookAppEvents* facebook = nullptr;
    Platform::SocialNetworkSimulator* social = nullptr;
    Platform::RecordingTenjin* tenjin = nullptr;
    Platform::RecordingGameAnalytics* gameAnalytics = nullptr;
    Platform::RecordingAmplitude* amplitude = nullptr;
};

// One call text, split into adjacent literals that are joined into a single string. It is compared
// as a whole, so adding, dropping or reordering an opt-in name changes the expected result.
const Lines ConsentedTenjinOptIns{
    "OptInParams([device, timezone, country, connection_type, os_version_release, screen_width, "
    "screen_height, device_brand, device_product, device_model_name, device_cpu, "
    "device_manufacturer, carrier])"};

struct ConsentCase {
    std::string name;
    CONSENT_TYPE consent;
    std::string optIns;
};

void PrintTo(const ConsentCase& c, std::ostream* out) {
    *out << c.name;
}

class VendorStartUpTest : public VendorProvidersTest,
                          public ::testing::WithParamInterface<ConsentCase> {};

// Whole call lists are compared, so an extra call or a changed order fails as well as a missing
// one. Only Tenjin's list varies with consent; the other clients are expected to start the same
// way in all cases.
TEST_P(VendorStartUpTest, SetsEachVendorUpWithConsentAsOptIn) {
    StartWithKeys(GetParam().consent);
    // The opt-in list reaches the client before it connects.
    EXPECT_EQ(tenjin->calls(), (Lines{"GetInstance()", GetParam().optIns, "Connect()"}));
    EXPECT_EQ(gameAnalytics->calls(), (Lines{"Initialize()"}));
    EXPECT_EQ(amplitude->calls(), (Lines{"Instance()", "SetLogging(true)", "Init()"}));
    EXPECT_EQ(social->calls(), (Lines{"Init()", "ActivateApp()"}));
    for (const PROVIDERS provider : Vendors) {
        ASSERT_NE(AnalyticsCenter::GetProvider(provider), nullptr);
        EXPECT_TRUE(AnalyticsCenter::GetProvider(provider)->IsReady());
    }
    // Both scene objects live where the executor does, across scene loads.
    const auto* executor = Engine::GameObject::Find("MainThreadExecuter");
    ASSERT_NE(executor, nullptr);
    for (const char* name : {TenjinProvider::ObjectName, GameAnalyticsProvider::ObjectName}) {
        const auto* object = Engine::GameObject::Find(name);
        ASSERT_NE(object, nullptr) << name;
        EXPECT_EQ(object->sceneHandle(), executor->sceneHandle()) << name;
    }
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

// Unknown consent expects the same empty list as Denied: only an explicit acceptance opts in. The
// last lambda makes each name part of the test's name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Consent, VendorStartUpTest,
    ::testing::Values(ConsentCase{"Accepted", CONSENT_TYPE::ACCEPTED,
                                  ConsentedTenjinOptIns.front()},
                      ConsentCase{"Unknown", CONSENT_TYPE::UNKNOWN, "OptInParams([])"},
                      ConsentCase{"Denied", CONSENT_TYPE::DENIED, "OptInParams([])"}),
    [](const ::testing::TestParamInfo<ConsentCase>& info) { return info.param.name; });

TEST_F(VendorProvidersTest, EachVendorReceivesExactlyTheCallsAndValuesOfARequest) {
    struct Case {
        std::string name;
        std::function<void()> send;
        Lines facebook, tenjin, gameAnalytics, amplitude;
    };
    // 5000000000 is above the 32-bit maximum of 2147483647, so this entry shows that a 64-bit
    // parameter reaches a vendor whole.
    const AnalyticsParameters parameters{{"level", 3}, {"mode", "classic"}, {"big", 5000000000LL}};
    // Each vendor gets its own form of the same request. For 3 gems at 4.99, Facebook's amount is
    // the unit price with the quantity among the parameters, GameAnalytics gets 499 cents, and
    // Tenjin and Amplitude get quantity and price as separate arguments. The transaction id tx-1
    // shows up only in Facebook's parameters.
    const std::vector<Case> cases{
        {"event below one",
         [&] { AnalyticsCenter::SendEvent("level up", 0.5f, parameters, Vendors); },
         {"LogAppEvent(\"level up\", 0.5f, {level: 3, mode: \"classic\", big: 5000000000L})"},
         {"SendEvent(\"level up\", \".50\")"},
         {"NewDesignEvent(\"level up\", 0.5f)"},
         {"LogEvent(\"level up\", {level: 3, mode: \"classic\", big: 5000000000L})"}},
        {"whole event value",
         [] { AnalyticsCenter::SendEvent("coins", 12.0f, {}, Vendors); },
         {"LogAppEvent(\"coins\", 12f, {})"},
         {"SendEvent(\"coins\", \"12.00\")"},
         {"NewDesignEvent(\"coins\", 12f)"},
         {"LogEvent(\"coins\", {})"}},
        {"purchase of three",
         [] { AnalyticsCenter::SendTransaction("gems", "EUR", 3, 4.99, "tx-1", "rcpt", "sig"); },
         {"LogPurchase(4.99f, \"EUR\", {productId: \"gems\", quantity: 3, unitPrice: 4.99, "
          "transactionId: \"tx-1\", receipt: \"rcpt\", signature: \"sig\"})"},
         {"Transaction(\"gems\", \"EUR\", 3, 4.99, null, \"rcpt\", \"sig\")"},
         {"NewBusinessEventGooglePlay(\"EUR\", 499, \"IAP\", \"gems\", \"\", \"rcpt\", \"sig\")"},
         {"LogRevenue(\"gems\", 3, 4.99, \"rcpt\", \"sig\", \"purchase\", {currencyCode: "
          "\"EUR\"})"}},
        {"purchase without ids",
         [] {
             AnalyticsCenter::SendTransaction("coins", "USD", 1, 0.99, std::nullopt, std::nullopt,
                                              std::nullopt);
         },
         {"LogPurchase(0.99f, \"USD\", {productId: \"coins\", quantity: 1, unitPrice: 0.99, "
          "transactionId: null, receipt: null, signature: null})"},
         {"Transaction(\"coins\", \"USD\", 1, 0.99, null, null, null)"},
         {"NewBusinessEventGooglePlay(\"USD\", 99, \"IAP\", \"coins\", \"\", null, null)"},
         {"LogRevenue(\"coins\", 1, 0.99, null, null, \"purchase\", {currencyCode: \"USD\"})"}},
        {"user properties of each type",
         [] {
             // Addressed to all providers, yet only Amplitude records a call; the empty lists for
             // the other three assert that nothing reaches their clients. The type is kept: 0.25
             // arrives as a float and true as a bool.
             AnalyticsCenter::SetUserProperty("coins", 12, {PROVIDERS::ALL});
             AnalyticsCenter::SetUserProperty("ratio", 0.25f, {PROVIDERS::ALL});
             AnalyticsCenter::SetUserProperty("name", "Ana", {PROVIDERS::ALL});
             AnalyticsCenter::SetUserProperty("vip", true, {PROVIDERS::ALL});
         },
         {},
         {},
         {},
         {"SetUserProperty(\"coins\", 12)", "SetUserProperty(\"ratio\", 0.25f)",
          "SetUserProperty(\"name\", \"Ana\")", "SetUserProperty(\"vip\", true)"}},
    };
    StartWithKeys();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first drops the start-up calls in the first round and the previous row's calls
        // later, so the lists hold one request's calls.
        ClearCalls();
        c.send();
        Settle();
        EXPECT_EQ(facebook->calls(), c.facebook);
        EXPECT_EQ(tenjin->calls(), c.tenjin);
        EXPECT_EQ(gameAnalytics->calls(), c.gameAnalytics);
        EXPECT_EQ(amplitude->calls(), c.amplitude);
    }
}

// A comma-decimal locale for the process while it lives.
class CommaDecimals {
  public:
    struct Punct : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet and deletes it with its last copy. The call to
    // global returns the locale it replaces, which the destructor puts back.
    CommaDecimals() : previous_(std::locale::global(std::locale(std::locale(), new Punct))) {}
    ~CommaDecimals() { std::locale::global(previous_); }
    CommaDecimals(const CommaDecimals&) = delete;
    CommaDecimals& operator=(const CommaDecimals&) = delete;

  private:
    std::locale previous_;
};

TEST(VendorNumbersTest, TenjinTextAndGameAnalyticsCentsAreInvariant) {
    // Both converters run under a comma locale: a conversion that followed it would give 12,00
    // rather than 12.00.
    const CommaDecimals commas;
    struct Text {
        float value;
        const char* expected;
    };
    // A leading zero is dropped, so 0.5 gives .50. Halves round away from zero: 0.125 is exact in
    // binary and gives .13, not .12. -0.001 rounds to zero and loses its sign, and 99.999 carries
    // over to 100.00.
    for (const Text& c :
         {Text{0.5f, ".50"}, Text{12.0f, "12.00"}, Text{0.0f, ".00"}, Text{0.125f, ".13"},
          Text{-0.5f, "-.50"}, Text{-0.001f, ".00"}, Text{99.999f, "100.00"},
          Text{1234567.0f, "1234567.00"}, Text{std::numeric_limits<float>::quiet_NaN(), "NaN"}}) {
        EXPECT_EQ(TenjinProvider::FormatEventValue(c.value), c.expected) << c.value;
    }
    struct Cents {
        double price;
        int expected;
    };
    // 19.999 is 1999.9 cents and rounds to 2000 rather than being cut to 1999. 1e12 makes 1e14
    // cents, beyond int, and is held at the int maximum; NaN becomes 0.
    for (const Cents& c : {Cents{0.99, 99}, Cents{4.99, 499}, Cents{0.0, 0}, Cents{19.999, 2000},
                           Cents{1e12, std::numeric_limits<int>::max()}, Cents{std::nan(""), 0}}) {
        EXPECT_EQ(GameAnalyticsProvider::ToCents(c.price), c.expected) << c.price;
    }
}

TEST_F(VendorProvidersTest, MissingKeysLeaveTheirProviderUnusableWithOneErrorAndNoBacklog) {
    ServiceSettings::Set(TenjinProvider::ApiKeySetting, "");
    ServiceSettings::Set(AmplitudeProvider::ApiKeySetting, "");
    AnalyticsCenter::Init();
    // Twenty rounds with a frame each, and two requests per round for Amplitude, would expose an
    // error or warning repeated per request and a queue that keeps growing.
    for (int i = 0; i < 20; ++i) {
        AnalyticsCenter::SendEvent("tap", 1.0f, {}, Vendors);
        AnalyticsCenter::SetUserProperty("coins", i, {PROVIDERS::AMPLITUDE});
        Step();
    }
    Settle();
    EXPECT_EQ(log().Count(Engine::LogType::Error), 2u);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "VORLIN_TENJIN_API_KEY"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, AmplitudeProvider::NoKeyMessage));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "VORLIN_AMPLITUDE_API_KEY"));
    // One warning per unusable provider, and nothing kept for them.
    EXPECT_EQ(log().Count(Engine::LogType::Warning), 2u);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "TENJIN is unusable"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "AMPLITUDE is unusable"));
    EXPECT_EQ(AnalyticsCenter::PendingRequestCount(PROVIDERS::TENJIN), 0u);
    EXPECT_EQ(AnalyticsCenter::PendingRequestCount(PROVIDERS::AMPLITUDE), 0u);
    EXPECT_TRUE(tenjin->calls().empty());
    EXPECT_TRUE(amplitude->calls().empty());
    // The providers with no key of ours went on.
    EXPECT_EQ(gameAnalytics->calls().size(), 21u);
    EXPECT_EQ(facebook->calls().size(), 20u);
}

TEST_F(VendorProvidersTest, AFacebookEventTheSdkRefusesIsLoggedAndDropped) {
    StartWithKeys();
    // Set after start-up, so the refusal concerns this one event. The list is cleared after
    // sending, so the empty list at the end covers the frames of Settle; the pending count of 0
    // shows that no retry is queued.
    facebook->appEventFailure = "sdk down";
    AnalyticsCenter::SendEvent("tap", 1.0f, {}, {PROVIDERS::FACEBOOK});
    facebook->ClearCalls();
    Settle();
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "Can't send event to FB"));
    EXPECT_TRUE(facebook->calls().empty());
    EXPECT_EQ(AnalyticsCenter::PendingRequestCount(PROVIDERS::FACEBOOK), 0u);
}

TEST_F(VendorProvidersTest, TenjinStartsANewSessionOnEachResumeOnly) {
    StartWithKeys();
    auto* behaviour = Engine::GameObject::Find(TenjinProvider::ObjectName)
                          ->GetComponent<TenjinProvider::TenjinBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    tenjin->ClearCalls();
    // The handler is called directly in place of a real pause. Pausing records nothing; resuming
    // fetches the instance and connects, without sending the opt-in list again.
    behaviour->OnApplicationPause(true);
    EXPECT_TRUE(tenjin->calls().empty());
    behaviour->OnApplicationPause(false);
    EXPECT_EQ(tenjin->calls(), (Lines{"GetInstance()", "Connect()"}));
}

TEST_F(VendorProvidersTest, AProviderWithItsOwnFactoryKeepsIt) {
    Record({PROVIDERS::FACEBOOK});
    Vorlin::Services::ExternalServices::Analytics::RegisterVendorProviders();
    StartWithKeys();
    AnalyticsCenter::SendEvent("tap", 1.0f, {}, {PROVIDERS::FACEBOOK});
    Settle();
    EXPECT_EQ(recording->Events(PROVIDERS::FACEBOOK, "tap"), 1);
    EXPECT_TRUE(facebook->calls().empty());
}

}  // namespace
