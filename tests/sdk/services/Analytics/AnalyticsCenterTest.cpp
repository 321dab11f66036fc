/*
 * Sends analytics requests through the static AnalyticsCenter and checks what arrives at recording
 * adapters, which write into one shared record. Requests made before Init wait and are handed over
 * after it, and a provider that is not ready has a bounded queue of its own. Delivery takes
 * further steps of the runtime, so a test has to settle between sending and reading. The start-up
 * puts a user property of its own into the record, which is why tests clear the record or look at
 * events alone. Adapter behaviour and factories are set up before Init, because the adapters are
 * started there.
 */
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"
#include "sdk/services/Analytics/AnalyticsTest.h"
#include "sdk/services/Analytics/AnalyticsTestScript.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

using namespace AnalyticsTests;
using Vorlin::Services::ExternalServices::Analytics::AnalyticsProviderConfig;
using CONSENT_TYPE = Vorlin::Services::ExternalServices::GDPR::CONSENT_TYPE;

// Keeps the order and the duplicates, so comparing the result checks the delivery order and
// repeated sends as well as who was reached.
std::vector<PROVIDERS> ProvidersOf(const std::vector<Received>& received) {
    std::vector<PROVIDERS> providers;
    for (const auto& entry : received) {
        providers.push_back(entry.provider);
    }
    return providers;
}

// Registers six recording adapters but leaves Init to the tests, since several of them send
// requests or change an adapter's behaviour before it. Providers outside these six have no
// adapter, and some cases rely on that.
class AnalyticsCenterTest : public AnalyticsTest {
  protected:
    void SetUp() override {
        AnalyticsTest::SetUp();
        Record({PROVIDERS::FACEBOOK, PROVIDERS::TENJIN, PROVIDERS::GAME_ANALYTICS,
                PROVIDERS::AMPLITUDE, PROVIDERS::GCP, PROVIDERS::AWS});
    }
    // The events received, without the start-up's user property.
    [[nodiscard]] std::vector<Received> Events() const {
        std::vector<Received> events;
        for (const auto& entry : recording->received) {
            if (entry.kind == "event") {
                events.push_back(entry);
            }
        }
        return events;
    }
};

TEST_F(AnalyticsCenterTest,
       EventSentBeforeInitReachesTheGamePlayListAfterInitWithOneIdForAwsAndGcp) {
    // Fixes the wall clock so that the time at the front of the generated ids can be predicted.
    wallClock().Set(Engine::WallTime{std::chrono::seconds(1767225600)});
    AnalyticsCenter::SendGamePlayEvent("open menu", 1.0f, {{"name", "shop"}});
    AnalyticsCenter::SendEvent("tagged", 2.0f, {{"k", 1}}, {PROVIDERS::AWS, PROVIDERS::GCP});
    Settle();
    EXPECT_TRUE(recording->received.empty());  // waits for the front

    AnalyticsCenter::Init();
    Settle();
    // Default game-play list GCP, FACEBOOK, GAME_ANALYTICS, COUNTLY, FLURRY: the last two
    // have no adapter, and AWS was not asked.
    const auto gcp = recording->Of(PROVIDERS::GCP);
    const auto aws = recording->Of(PROVIDERS::AWS);
    // GCP gets both events, as it is on the game-play list and in the explicit list. AWS gets only
    // "tagged".
    ASSERT_EQ(gcp.size(), 2u);
    ASSERT_EQ(aws.size(), 1u);
    for (const PROVIDERS plain : {PROVIDERS::FACEBOOK, PROVIDERS::GAME_ANALYTICS}) {
        const auto received = recording->Of(plain);
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].key, "open menu");
        EXPECT_EQ(received[0].value, 1.0f);
        // These providers receive the caller's parameters unchanged, so the added id must not leak
        // into the set shared between providers.
        EXPECT_EQ(received[0].parameters, (AnalyticsParameters{{"name", "shop"}}));
    }
    EXPECT_TRUE(recording->Of(PROVIDERS::TENJIN).empty());
    EXPECT_TRUE(recording->Of(PROVIDERS::AMPLITUDE).empty());

    EXPECT_EQ(gcp[0].key, "open menu");
    // The id is appended after the caller's own parameters, and the key order is part of the
    // check.
    EXPECT_EQ(gcp[0].parameters.Keys(), (std::vector<std::string>{"name", "id"}));
    const auto* id = gcp[0].parameters.Find("id");
    ASSERT_NE(id, nullptr);
    // The id is the clock's time in seconds, an underscore and 32 lower-case hex digits.
    EXPECT_TRUE(std::regex_match(id->ToString(), std::regex("1767225600_[0-9a-f]{32}")))
        << id->ToString();
    // One id per request, shared by AWS and GCP; another for the next request.
    EXPECT_EQ(gcp[1].key, "tagged");
    EXPECT_EQ(aws[0].parameters, gcp[1].parameters);
    EXPECT_EQ(aws[0].parameters.Keys(), (std::vector<std::string>{"k", "id"}));
    EXPECT_NE(*gcp[1].parameters.Find("id"), *id);
}

TEST_F(AnalyticsCenterTest, ProviderListsAreReadAsTheyStand) {
    AnalyticsCenter::Init();
    struct Case {
        const char* name;
        std::vector<PROVIDERS> list;
        std::vector<PROVIDERS> expected;
    };
    // The first case expects FACEBOOK once although it is listed beside ALL. Its order puts AWS
    // before GCP, while SetUp registers GCP first, so the order does not follow registration.
    const std::vector<Case> cases{
        {"ALL is replaced, not extended",
         {PROVIDERS::ALL, PROVIDERS::FACEBOOK},
         {PROVIDERS::FACEBOOK, PROVIDERS::TENJIN, PROVIDERS::GAME_ANALYTICS, PROVIDERS::AMPLITUDE,
          PROVIDERS::AWS, PROVIDERS::GCP}},
        {"listed twice, sent twice",
         {PROVIDERS::AMPLITUDE, PROVIDERS::AMPLITUDE},
         {PROVIDERS::AMPLITUDE, PROVIDERS::AMPLITUDE}},
        {"list order", {PROVIDERS::AWS, PROVIDERS::TENJIN}, {PROVIDERS::AWS, PROVIDERS::TENJIN}},
        {"providers without adapter are skipped",
         {PROVIDERS::WEB_GL, PROVIDERS::FIREBASE, PROVIDERS::COUNTLY, PROVIDERS::FLURRY,
          PROVIDERS::ADJUST},
         {}},
    };
    for (const auto& c : cases) {
        recording->received.clear();
        // The log is cleared for each case so that the count of warnings below belongs to that
        // case alone. A provider without an adapter is passed over without a warning.
        log().Clear();
        AnalyticsCenter::SendEvent("case", 1.0f, {}, c.list);
        Settle();
        EXPECT_EQ(ProvidersOf(Events()), c.expected) << c.name;
        EXPECT_EQ(log().Count(Engine::LogType::Warning), 0u) << c.name;
    }
}

TEST_F(AnalyticsCenterTest, AnEmptyListWarnsAtTheCallAndAgainOnceTheFrontExists) {
    AnalyticsCenter::SendEvent("lonely", 1.0f, {}, {});
    EXPECT_TRUE(
        log().Contains(Engine::LogType::Warning, "No providers defined, not sending anything!"));
    // The warning that names the event comes only when the waiting request is processed, which
    // cannot happen before Init.
    EXPECT_FALSE(log().Contains(Engine::LogType::Warning, "Event lonely"));
    AnalyticsCenter::Init();
    Settle();
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "Event lonely couldn't be sent because no provider was given."));
    EXPECT_TRUE(Events().empty());

    // User properties with no list: nothing sent, nothing said.
    log().Clear();
    recording->received.clear();
    // User properties differ from events here: an empty list is accepted quietly, both for setting
    // and for saving.
    AnalyticsCenter::SetUserProperty("coins", 3, {});
    AnalyticsCenter::SaveUserProperties({});
    Settle();
    EXPECT_TRUE(recording->received.empty());
    EXPECT_EQ(log().Count(Engine::LogType::Warning), 0u);
}

TEST_F(AnalyticsCenterTest, TransactionsGoToEveryProviderAndAwsAndGcpGetAnIdWhenNoneIsGiven) {
    AnalyticsCenter::Init();
    Settle();
    // Drops the user property sent at start-up, which would otherwise upset the total below.
    recording->received.clear();
    AnalyticsCenter::SendTransaction("noads", "EUR", 1, 2.99, "", "receipt", std::nullopt);
    AnalyticsCenter::SendTransaction("gems", "USD", 3, 0.99, "T-1", std::nullopt, "sig");
    Settle();
    // Two transactions for each of the six adapters.
    ASSERT_EQ(recording->received.size(), 12u);
    // The three texts are the transaction id, the receipt and the signature, in that order. The
    // first transaction was sent with an empty id, so AWS must hold a generated one.
    const auto generated = recording->Of(PROVIDERS::AWS).at(0).texts[0];
    ASSERT_TRUE(generated.has_value());
    EXPECT_TRUE(std::regex_match(*generated, std::regex("[0-9]+_[0-9a-f]{32}")));
    for (const PROVIDERS provider : AnalyticsCenter::GetAllProviders()) {
        const auto received = recording->Of(provider);
        // The full provider list also names providers for which no adapter was registered, and
        // those must have received nothing.
        if (adapters.count(provider) == 0) {
            EXPECT_TRUE(received.empty());
            continue;
        }
        ASSERT_EQ(received.size(), 2u);
        // For the empty id, AWS and GCP must both carry the same generated value, while the other
        // providers get the empty text as it was given.
        const bool zentrics = provider == PROVIDERS::AWS || provider == PROVIDERS::GCP;
        EXPECT_EQ(received[0].key, "noads");
        EXPECT_EQ(received[0].value, 2.99f);
        EXPECT_EQ(received[0].parameters,
                  (AnalyticsParameters{{"currency", "EUR"}, {"quantity", 1}}));
        EXPECT_EQ(received[0].texts, (std::vector<std::optional<std::string>>{
                                         zentrics ? generated : std::optional<std::string>(""),
                                         "receipt", std::nullopt}));
        // An id given by the caller, "T-1", reaches every adapter unchanged, AWS and GCP included.
        // A missing receipt stays absent and does not become an empty text.
        EXPECT_EQ(received[1].texts,
                  (std::vector<std::optional<std::string>>{"T-1", std::nullopt, "sig"}));
    }
}

TEST_F(AnalyticsCenterTest, UserPropertiesReachTheListedProvidersWithTheirValueType) {
    AnalyticsCenter::Init();
    Settle();
    recording->received.clear();
    AnalyticsCenter::SetUserProperty("coins", 5, {PROVIDERS::AMPLITUDE});
    AnalyticsCenter::SetUserProperty("ratio", 0.5f, {PROVIDERS::AMPLITUDE});
    AnalyticsCenter::SetUserProperty("vip", true, {PROVIDERS::AMPLITUDE});
    AnalyticsCenter::SetUserProperty("skin", "red", {PROVIDERS::AMPLITUDE});
    // A property without a value is still delivered, as a null value under its key.
    AnalyticsCenter::SetUserProperty("init", std::nullopt, {PROVIDERS::GCP});
    AnalyticsCenter::SaveUserProperties({PROVIDERS::ALL});
    Settle();
    const auto amplitude = recording->Of(PROVIDERS::AMPLITUDE);
    // Four properties and one save, with the save last because requests arrive in the order they
    // were sent.
    ASSERT_EQ(amplitude.size(), 5u);
    EXPECT_EQ(amplitude[0].property, AnalyticsValue(5));
    EXPECT_EQ(amplitude[1].property, AnalyticsValue(0.5f));
    EXPECT_EQ(amplitude[2].property, AnalyticsValue(true));
    EXPECT_EQ(amplitude[3].property, AnalyticsValue("red"));
    EXPECT_EQ(amplitude[3].key, "skin");
    EXPECT_EQ(amplitude[4].kind, "save");
    const auto gcp = recording->Of(PROVIDERS::GCP);
    ASSERT_EQ(gcp.size(), 2u);
    EXPECT_EQ(gcp[0].key, "init");
    EXPECT_TRUE(gcp[0].property.IsNull());
    EXPECT_EQ(gcp[1].kind, "save");
    // The total is 5 for AMPLITUDE, 2 for GCP and one save for each of the remaining four: 5 + 2 +
    // 4 = 11.
    EXPECT_EQ(recording->received.size(), 11u);  // and a save for each of the four others
}

TEST_F(AnalyticsCenterTest, AdaptersAreToldTheAnalyticsConsentBeforeTheyStart) {
    struct Case {
        const char* name;
        std::function<CONSENT_TYPE()> source;
        bool expected;
    };
    // Only ACCEPTED counts as consent. A missing source, an unknown answer and a source that
    // throws are all treated as a refusal, and the exception must not stop Init.
    const std::vector<Case> cases{
        {"no consent service", nullptr, false},
        {"unknown", [] { return CONSENT_TYPE::UNKNOWN; }, false},
        {"denied", [] { return CONSENT_TYPE::DENIED; }, false},
        {"accepted", [] { return CONSENT_TYPE::ACCEPTED; }, true},
        {"the source throws", []() -> CONSENT_TYPE { throw std::runtime_error("bridge down"); },
         false},
    };
    for (const auto& c : cases) {
        // The center is static and keeps its adapters between cases, so it is reset, the fixture's
        // map is emptied and the adapters are registered again before the next source is tried.
        AnalyticsCenter::Reset();
        adapters.clear();
        Record({PROVIDERS::TENJIN, PROVIDERS::GCP});
        AnalyticsCenter::SetUserConsentSource(c.source);
        AnalyticsCenter::Init();
        AnalyticsCenter::Init();  // once only
        for (const PROVIDERS provider : {PROVIDERS::TENJIN, PROVIDERS::GCP}) {
            ASSERT_EQ(adapters.count(provider), 1u) << c.name;
            // Comparing with a filled optional also fails when the adapter was not told anything,
            // so a refusal is told apart from silence.
            EXPECT_EQ(adapters[provider]->consent, std::optional<bool>(c.expected)) << c.name;
            EXPECT_EQ(adapters[provider]->initCalls, 1) << c.name;
        }
    }
}

TEST_F(AnalyticsCenterTest, AnAdapterThatFailsToStartIsLeftOutAndTheOthersGoOn) {
    // Two ways to fail are covered: FACEBOOK's adapter is built but throws when started, and
    // TENJIN's factory throws before there is an adapter. Both have to be set before Init.
    configureAdapter[PROVIDERS::FACEBOOK] = [](RecordingProvider& adapter) {
        adapter.throwOnInit = true;
    };
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::TENJIN,
                                             []() -> std::unique_ptr<IAnalyticsProvider> {
                                                 throw std::runtime_error("no vendor library");
                                             });
    AnalyticsCenter::Init();
    // The center counts as started even though two providers failed, and those two are then
    // reported as null.
    EXPECT_TRUE(AnalyticsCenter::IsInitialized());
    EXPECT_EQ(AnalyticsCenter::GetProvider(PROVIDERS::FACEBOOK), nullptr);
    EXPECT_EQ(AnalyticsCenter::GetProvider(PROVIDERS::TENJIN), nullptr);
    EXPECT_NE(AnalyticsCenter::GetProvider(PROVIDERS::AMPLITUDE), nullptr);
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "vendor start-up failed"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "no vendor library"));

    AnalyticsCenter::SendEvent("after", 1.0f, {}, AnalyticsCenter::GetAllProviders());
    Settle();
    EXPECT_EQ(ProvidersOf(Events()),
              (std::vector<PROVIDERS>{PROVIDERS::GAME_ANALYTICS, PROVIDERS::AMPLITUDE,
                                      PROVIDERS::AWS, PROVIDERS::GCP}));
    // A provider that failed to start must not collect requests, since nothing would ever take
    // them out of its queue.
    EXPECT_EQ(AnalyticsCenter::PendingRequestCount(PROVIDERS::FACEBOOK), 0u);
}

TEST_F(AnalyticsCenterTest, AProviderThatIsNotReadyKeepsABoundedQueueDeliveredInOrder) {
    configureAdapter[PROVIDERS::AMPLITUDE] = [](RecordingProvider& adapter) {
        adapter.ready = false;
    };
    AnalyticsCenter::Init();
    const auto limit = AnalyticsCenter::MaxPendingRequests;
    // Sends two more than the queue holds. TENJIN is ready and serves as the control, showing that
    // the loss concerns the waiting provider alone.
    for (std::size_t i = 0; i < limit + 2; ++i) {
        AnalyticsCenter::SendEvent("event " + std::to_string(i), 1.0f, {},
                                   {PROVIDERS::AMPLITUDE, PROVIDERS::TENJIN});
        Step();
    }
    Settle();
    EXPECT_EQ(Events().size(), limit + 2);  // Tenjin took them all
    EXPECT_EQ(AnalyticsCenter::PendingRequestCount(PROVIDERS::AMPLITUDE), limit);
    // When the queue is full the oldest request gives way to the newest, so events 0 and 1 are
    // dropped and event 2 stays. The closing bracket keeps "(event 1)" from matching event 10 and
    // the like.
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "(event 0)"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "(event 1)"));
    EXPECT_FALSE(log().Contains(Engine::LogType::Warning, "event 2)"));

    // Polling goes on while requests wait: the provider is asked again and again.
    const int checks = adapters[PROVIDERS::AMPLITUDE]->readyChecks;
    Step(12);
    EXPECT_GT(adapters[PROVIDERS::AMPLITUDE]->readyChecks, checks);

    // Removes what TENJIN has already received, so that the events read next are the ones released
    // from AMPLITUDE's queue.
    recording->received.clear();
    adapters[PROVIDERS::AMPLITUDE]->ready = true;
    Settle();
    const auto delivered = Events();
    ASSERT_EQ(delivered.size(), limit);
    for (std::size_t i = 0; i < limit; ++i) {
        // The first surviving event is number 2, so position i holds event i + 2 and the last one
        // is event limit + 1.
        EXPECT_EQ(delivered[i].key, "event " + std::to_string(i + 2));
    }
    EXPECT_EQ(AnalyticsCenter::PendingRequestCount(PROVIDERS::AMPLITUDE), 0u);
    // With nothing waiting, nobody asks any more.
    const int idle = adapters[PROVIDERS::AMPLITUDE]->readyChecks;
    Step(30);
    EXPECT_EQ(adapters[PROVIDERS::AMPLITUDE]->readyChecks, idle);
}

TEST_F(AnalyticsCenterTest, RequestsWaitingForTheFrontAreBoundedToo) {
    const auto limit = AnalyticsCenter::MaxPendingRequests;
    // One request too many, all sent before Init. The queue in front of the providers keeps the
    // newest as well: "early 0" is lost and "early 1" up to "early " + limit remain.
    for (std::size_t i = 0; i < limit + 1; ++i) {
        AnalyticsCenter::SendEvent("early " + std::to_string(i), 1.0f, {}, {PROVIDERS::TENJIN});
    }
    // The warning is already there before Init, so the request is dropped at the time of sending
    // and not at delivery.
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning, "early 0"));
    AnalyticsCenter::Init();
    Settle();
    const auto events = Events();
    ASSERT_EQ(events.size(), limit);
    EXPECT_EQ(events.front().key, "early 1");
    EXPECT_EQ(events.back().key, "early " + std::to_string(limit));
}

TEST_F(AnalyticsCenterTest, AnAdapterThatThrowsOnARequestLosesOnlyThatRequest) {
    AnalyticsCenter::Init();
    Settle();
    // The adapter can be reached through the map only once Init has built it, so the switch is set
    // here and not through configureAdapter.
    adapters[PROVIDERS::TENJIN]->throwOnEvent = true;
    // TENJIN stands first in the list, so its exception comes before AWS has its turn and must not
    // keep the event from AWS.
    AnalyticsCenter::SendEvent("refused", 1.0f, {}, {PROVIDERS::TENJIN, PROVIDERS::AWS});
    Settle();
    // Switched off only after settling, because the request has to meet the failing adapter first.
    adapters[PROVIDERS::TENJIN]->throwOnEvent = false;
    AnalyticsCenter::SendEvent("taken", 1.0f, {}, {PROVIDERS::TENJIN});
    Settle();
    const auto events = Events();
    // A failed request is not tried again. A second attempt at TENJIN would now succeed and make
    // three events.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].provider, PROVIDERS::AWS);
    EXPECT_EQ(events[1].key, "taken");
    EXPECT_TRUE(log().Contains(Engine::LogType::Exception, "vendor refused the event") ||
                log().Contains(Engine::LogType::Error, "vendor refused the event"));
}

TEST_F(AnalyticsCenterTest, ProviderListsComeFromTheSettingsAsset) {
    TestHarness::TempFolder assets;
    assets.Write("Resources/Analytics/AnalyticsConfig.json", R"({
        "type": "AnalyticsProviderConfig",
        "fields": {"gamePlayProvidersConfig": ["TENJIN", "AMPLITUDE", "AWS"],
                   "uaProvidersConfig": ["FACEBOOK"], "amplitudeApiKey": "key"}})");
    // The asset has to be written before the runtime starts on that folder. The center is reset
    // and its adapters registered again afterwards, so that it works with the new settings.
    StartRuntime({.assetsFolder = assets.path()});
    AnalyticsCenter::Reset();
    Record({PROVIDERS::FACEBOOK, PROVIDERS::TENJIN, PROVIDERS::AMPLITUDE, PROVIDERS::AWS});
    EXPECT_EQ(AnalyticsProviderConfig::Instance().amplitudeApiKey, "key");
    // The argument is a provider to leave out: the asset's TENJIN, AMPLITUDE and AWS without
    // AMPLITUDE gives TENJIN and AWS. Leaving out GCP, which is not listed, changes nothing.
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders(PROVIDERS::AMPLITUDE),
              (std::vector<PROVIDERS>{PROVIDERS::TENJIN, PROVIDERS::AWS}));
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders(PROVIDERS::GCP),
              AnalyticsCenter::GetGamePlayProviders());
    // Leaving a provider out works on a copy. If it altered the settings, later game-play events
    // would miss AMPLITUDE.
    EXPECT_EQ(AnalyticsCenter::GetGamePlayProviders().size(), 3u);  // the asset's list is kept

    AnalyticsCenter::Init();
    AnalyticsCenter::SendGamePlayEvent("play", 1.0f);
    AnalyticsCenter::SendUAEvent("install", 1.0f);
    Settle();
    // The first three come from the game-play event, in the asset's order, and FACEBOOK from the
    // user-acquisition list.
    EXPECT_EQ(ProvidersOf(Events()),
              (std::vector<PROVIDERS>{PROVIDERS::TENJIN, PROVIDERS::AMPLITUDE, PROVIDERS::AWS,
                                      PROVIDERS::FACEBOOK}));
}

TEST_F(AnalyticsCenterTest, TheSampleComponentSendsOneOfEachAndSaysSuccess) {
    auto* label = Engine::GameObject::Create("label")->AddComponent<Engine::UI::Text>();
    auto* sample = Engine::GameObject::Create("sample")
                       ->AddComponent<Shell::Template::Analytics::AnalyticsTestScript>();
    // The label has to be attached before the runtime settles, because the component writes its
    // result there while it runs.
    sample->text = label;
    Settle();
    EXPECT_EQ(label->text(), "Success!");
    EXPECT_EQ(label->color(), Engine::Color::green());
    // The test itself does not call Init, so the center was started by the component's run.
    EXPECT_TRUE(AnalyticsCenter::IsInitialized());

    const auto facebook = recording->Of(PROVIDERS::FACEBOOK);
    ASSERT_EQ(facebook.size(), 2u);  // the game-play event and the purchase
    EXPECT_EQ(facebook[0].key, "test1");
    EXPECT_EQ(facebook[0].value, 20.736f);
    EXPECT_EQ(facebook[1].kind, "transaction");
    const auto gcp = recording->Of(PROVIDERS::GCP);
    ASSERT_EQ(gcp.size(), 3u);  // test1, test2 (UA) and the purchase
    EXPECT_EQ(gcp[1].key, "test2");
    const auto product =
        Vorlin::Libs::JSON::JSON::Parse(R"({"category_id": "toto", "product_id": "myTest"})");
    // Both parameters hold a parsed JSON object and are compared by content, so they must arrive
    // as structured values.
    EXPECT_EQ(*gcp[1].parameters.Find("hello"), AnalyticsValue(product));
    EXPECT_EQ(*gcp[1].parameters.Find("hello2"), AnalyticsValue(product));
    // The sample supplies its own transaction id, so GCP keeps it and no id is generated.
    EXPECT_EQ(gcp[2].texts[0], std::optional<std::string>("transactionId"));
}

}  // namespace
