// The Zentrics client's records as its uploaders receive them, through the analytics front: key
// protection, the pipeline's keys, the counters kept in the cache across processes, purchases and
// the user-property record; and the two shipped back-ends as far as their uploaders' interfaces go.
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vendors/AdvertisingId.h"
#include "sdk/environment/GamingCloud/ApplicationController.h"
#include "sdk/services/Analytics/AnalyticsTest.h"
#include "sdk/services/Cloud/Amazon/KinesisFirehoseWrapper.h"
#include "sdk/services/Cloud/Google/PubSubWrapper.h"
#include "sdk/services/Cloud/Zentrics/AmazonZentrics.h"
#include "sdk/services/Cloud/Zentrics/GoogleZentrics.h"
#include "sdk/services/Cloud/Zentrics/ZentricsClient.h"
#include "sdk/services/Cloud/CloudRecordText.h"

namespace {

using namespace AnalyticsTests;
using Vorlin::Cloud::Sdk::CloudProperties;
using Vorlin::Cloud::Sdk::EventTuple;
using Vorlin::Cloud::Sdk::ZentricsClient;
using Vorlin::Services::GamingCloud::ApplicationController;

// What one back-end handed to its uploader.
struct Uploads {
    // Holds the tuples in order of arrival, each as name, value and parameters. It is not cleared
    // on a restart, so back() is the newest event of the latest process and the size counts those
    // of every process started.
    std::vector<EventTuple> events;
    std::vector<CloudProperties> userProperties;
};

// A back-end whose uploader records; ready once its set-up ran.
class RecordingZentrics final : public ZentricsClient {
  public:
    // The uploads are shared with whoever made the client. The records therefore stay readable
    // after the client itself is gone, which the restart tests depend on.
    RecordingZentrics(PROVIDERS provider, std::string dataStore, std::shared_ptr<Uploads> uploads)
        : provider_(provider), dataStore_(std::move(dataStore)), uploads_(std::move(uploads)) {}

    bool IsReady() override { return _isReady; }
    // The base set-up runs first and the ready flag is raised after it, so a client that reports
    // ready has finished ZentricsClient::Init().
    void Init() override {
        ZentricsClient::Init();
        _isReady = true;
    }
    PROVIDERS provider() const override { return provider_; }
    std::string Name() const override { return "RecordingZentrics"; }
    // The two recording clients are given different keys here, the same ones the shipped back-ends
    // return. Sharing one key would mix the counters that the tests expect to be kept per
    // back-end.
    std::string DATASTORE() const override { return dataStore_; }

  protected:
    // Takes the place of the real upload. The tuple arrives with its keys already renamed and the
    // mandatory ones added, so the tests see the finished record.
    void SendFinalEvent(EventTuple eventTuple) override {
        uploads_->events.push_back(std::move(eventTuple));
    }
    void SendAllUserProperties(CloudProperties userProp) override {
        uploads_->userProperties.push_back(std::move(userProp));
    }

  private:
    PROVIDERS provider_;
    std::string dataStore_;
    std::shared_ptr<Uploads> uploads_;
};

// Used with regex_match, which must cover the whole string: exactly 32 lowercase hexadecimal
// digits, without hyphens or a prefix.
const std::regex kHex32("[0-9a-f]{32}");

// Plays the SDK's start and one or more later processes against recording back-ends. Call
// StartProcess() or RestartProcess() before Send() or the accessors, because those two fill
// uploadsOf.
class ZentricsClientTest : public TestHarness::SdkTest {
  protected:
    // A new process: the selected application starts loading as the SDK's start does, the two
    // recording back-ends are registered and the front is started.
    void StartProcess() {
        ApplicationController::GetSelectedApplication(false).Done([](const auto&) {},
                                                                  [](const std::exception_ptr&) {});
        for (const auto& [provider, key] : {std::pair{PROVIDERS::AWS, "AmazonZentricsDataStore"},
                                            std::pair{PROVIDERS::GCP, "GoogleZentricsDataStore"}}) {
            // operator[] puts in a null pointer the first time. Later starts find the existing
            // Uploads and go on filling it, so records from before a restart are kept.
            auto& uploads = uploadsOf[provider];
            if (!uploads) {
                uploads = std::make_shared<Uploads>();
            }
            // The captures are copies: the factory holds its own share of the uploads, and the key
            // points to a string literal, so nothing dangles once the loop has moved on.
            AnalyticsCenter::RegisterProviderFactory(provider, [provider, key, uploads] {
                return std::make_unique<RecordingZentrics>(provider, key, uploads);
            });
        }
        AnalyticsCenter::Init();
        // Thirty frames let the application load and the first user-property record arrive. They
        // also count as run time, which the play-time checks allow for.
        Step(30);
    }
    // A new process on the same data folder, started after the wall clock has moved on.
    void RestartProcess(std::chrono::seconds later = {}) {
        // The order matters: the old process ends first, then the wall clock moves, and the new
        // session then starts with the later date.
        Restart();
        wallClock().Advance(later);
        StartProcess();
    }
    // Sends through the front and then runs thirty frames, so the record has arrived when the call
    // returns. A provider listed twice receives the event twice.
    void Send(const std::string& key, AnalyticsParameters parameters,
              std::vector<PROVIDERS> providers = {PROVIDERS::AWS}) {
        AnalyticsCenter::SendEvent(key, 1.0F, std::move(parameters), std::move(providers));
        Step(30);
    }
    // at() throws for a back-end that no StartProcess() has registered, instead of quietly making
    // an empty entry.
    Uploads& Of(PROVIDERS provider) { return *uploadsOf.at(provider); }
    // Needs at least one recorded event, since back() on an empty vector is undefined. Check the
    // size first where the arrival itself is in question.
    const EventTuple& LastEvent(PROVIDERS provider = PROVIDERS::AWS) {
        return Of(provider).events.back();
    }
    const CloudProperties& LastUserProperties(PROVIDERS provider = PROVIDERS::AWS) {
        return Of(provider).userProperties.back();
    }

    // Belongs to the fixture and not to the simulated process, so it lives through Restart().
    std::map<PROVIDERS, std::shared_ptr<Uploads>> uploadsOf;
};

std::vector<std::string> KeysOf(const AnalyticsParameters& parameters) {
    return parameters.Keys();
}

TEST(ZentricsKeyProtection, ReservedKeysMoveToCustomKeysAndBlanksBecomeUnderscores) {
    struct Case {
        const char* name;
        AnalyticsParameters parameters;
        std::string finalName;
        AnalyticsParameters expected;
    };
    // The purchase keys keep their names when all five are present, whatever the event is called:
    // "level up" with all five is untouched, while its lone quantity becomes custom_quantity. The
    // name "purchase" is kept under the same condition and otherwise becomes custom_purchase.
    const std::vector<Case> cases{
        {"open menu",
         {{"name", "shop"}, {"value", 3}, {"my key", true}, {"id", "e1"}},
         "open menu",
         {{"custom_name", "shop"}, {"custom_value", 3}, {"my_key", true}, {"id", "e1"}}},
        {"purchase", {{"product_id", "gem"}}, "custom_purchase", {{"custom_product_id", "gem"}}},
        {"purchase",
         {{"product_id", "gem"},
          {"currency_code", "EUR"},
          {"quantity", 1},
          {"unit_price", 0.99},
          {"transaction_id", "t"}},
         "purchase",
         {{"product_id", "gem"},
          {"currency_code", "EUR"},
          {"quantity", 1},
          {"unit_price", 0.99},
          {"transaction_id", "t"}}},
        {"level up",
         {{"product_id", "gem"},
          {"currency_code", "EUR"},
          {"quantity", 1},
          {"unit_price", 0.99},
          {"transaction_id", "t"}},
         "level up",
         {{"product_id", "gem"},
          {"currency_code", "EUR"},
          {"quantity", 1},
          {"unit_price", 0.99},
          {"transaction_id", "t"}}},
        {"level up",
         {{"quantity", 2}, {"level", 4}},
         "level up",
         {{"custom_quantity", 2}, {"level", 4}}},
        // A moved key replaces what a caller had put under the new key already.
        {"tap", {{"date", "x"}, {"custom_date", "y"}}, "tap", {{"custom_date", "x"}}},
        {"tap", {{"my key", 1}, {"my_key", 2}}, "tap", {{"my_key", 1}}},
        // Only the keys change: the event name keeps its blanks.
        {"open  big menu", {{"a b c", 1}}, "open  big menu", {{"a_b_c", 1}}},
    };
    for (const auto& testCase : cases) {
        // The call renames keys in place and returns the final event name, so it works on a copy
        // and leaves the table as it was.
        AnalyticsParameters parameters = testCase.parameters;
        const std::string finalName =
            ZentricsClient::CheckForEventLockedKeysAndFormat(testCase.name, parameters);
        EXPECT_EQ(finalName, testCase.finalName) << testCase.name;
        EXPECT_EQ(parameters, testCase.expected) << testCase.name;
    }
}

TEST_F(ZentricsClientTest, AnEventReachesTheUploaderWithItsOwnKeysTheFrontsIdAndTheNineMandatory) {
    StartProcess();
    // 90.7 seconds alone would truncate to 90. The thirty start-up frames carry the run time past
    // 91, which is the value expected below.
    clock().Advance(90.7);
    Send("open menu", {{"name", "shop"}, {"value", 3}, {"my key", "a"}});
    ASSERT_EQ(Of(PROVIDERS::AWS).events.size(), 1u);
    const auto& [name, value, parameters] = LastEvent();
    EXPECT_EQ(name, "open menu");
    EXPECT_EQ(value, 1.0F);
    // The order is part of the check: the caller's keys in the order given, with reserved ones
    // renamed in place, then the front's id, then the nine mandatory keys. That makes 4 + 9 = 13.
    const std::vector<std::string> expectedKeys{
        "custom_name", "custom_value",      "my_key",         "id",         "date",
        "app_slug",    "platform",          "user_id",        "session_id", "session_number",
        "occurence",   "session_play_time", "total_play_time"};
    EXPECT_EQ(KeysOf(parameters), expectedKeys);
    EXPECT_EQ(*parameters.Find("date"), AnalyticsValue("2026-01-01T00:00:00Z"));
    EXPECT_EQ(*parameters.Find("app_slug"), AnalyticsValue("dunmere"));
    EXPECT_EQ(*parameters.Find("platform"), AnalyticsValue("android"));
    EXPECT_TRUE(std::regex_match(parameters.Find("user_id")->ToString(), kHex32));
    EXPECT_EQ(parameters.Find("session_id")->ToString(), ZentricsClient::sessionId());
    EXPECT_TRUE(std::regex_match(ZentricsClient::sessionId(), kHex32));
    EXPECT_EQ(*parameters.Find("session_number"), AnalyticsValue(1));
    EXPECT_EQ(*parameters.Find("occurence"), AnalyticsValue(1));
    // Whole seconds of run time, truncated (the start-up's frames included).
    EXPECT_EQ(*parameters.Find("session_play_time"), AnalyticsValue(91));
    // In the first process on a fresh data folder nothing is carried over, so the total equals the
    // session's own time.
    EXPECT_EQ(*parameters.Find("total_play_time"), AnalyticsValue(91));
    EXPECT_EQ(log().Count(Engine::LogType::Error), 0u);
}

TEST_F(ZentricsClientTest, OccurrencesSessionsAndPlayTimeAreKeptPerBackEndAcrossProcesses) {
    StartProcess();
    clock().Advance(100.0);
    // Naming AWS twice sends two records, so its count reaches 2, while GCP gets one event and
    // stays at 1. The different counts show that the back-ends do not share a counter.
    Send("tap", {}, {PROVIDERS::AWS, PROVIDERS::AWS});
    Send("tap", {}, {PROVIDERS::GCP});
    EXPECT_EQ(*std::get<2>(LastEvent(PROVIDERS::AWS)).Find("occurence"), AnalyticsValue(2));
    // Read before the restart, because the next process puts its own start date here. The old
    // value must come back as last_session_date.
    const std::string firstStart =
        ZentricsClient::commonDataStore()->currentSessionDate.value_or("");

    // 26 hours after 2026-01-01T00:00:00Z is 2026-01-02T02:00:00Z. The run-time clock is separate:
    // the seconds added through clock() do not show in the date.
    RestartProcess(std::chrono::hours(26));
    clock().Advance(10.0);
    Send("tap", {}, {PROVIDERS::AWS, PROVIDERS::GCP});
    const auto& aws = std::get<2>(LastEvent(PROVIDERS::AWS));
    const auto& gcp = std::get<2>(LastEvent(PROVIDERS::GCP));
    // The stored counts go on: 2 + 1 = 3 for AWS and 1 + 1 = 2 for GCP.
    EXPECT_EQ(*aws.Find("occurence"), AnalyticsValue(3));
    EXPECT_EQ(*gcp.Find("occurence"), AnalyticsValue(2));
    EXPECT_EQ(*aws.Find("session_number"), AnalyticsValue(2));
    EXPECT_EQ(*aws.Find("date"), AnalyticsValue("2026-01-02T02:00:00Z"));
    // This process's run time alone, and the total over both processes.
    const int session = *aws.Find("session_play_time")->TryGet<int>();
    const int total = *aws.Find("total_play_time")->TryGet<int>();
    EXPECT_EQ(session, 10);
    // The first process ran for 100 seconds plus the frames of its start and two sends. The range
    // up to 102 takes in those frames and the truncation of both values.
    EXPECT_GE(total - session, 100);
    EXPECT_LE(total - session, 102);
    EXPECT_NE(*aws.Find("session_id"), AnalyticsValue(std::string(32, '0')));
    const auto& properties = LastUserProperties(PROVIDERS::AWS);
    EXPECT_EQ(*properties.Find("nb_sessions"), AnalyticsValue(2));
    // Holds the start of the session before this one, whereas install_date stays at the very first
    // start.
    EXPECT_EQ(*properties.Find("last_session_date"), AnalyticsValue(firstStart));
    EXPECT_EQ(*properties.Find("install_date"), AnalyticsValue("2026-01-01T00:00:00Z"));
}

TEST_F(ZentricsClientTest, PurchasesAddToTheLifetimeValueAndResendTheUserProperties) {
    StartProcess();
    AnalyticsCenter::SendTransaction("gem_pack", "EUR", 2, 0.99, "t-1", "receipt", "signature");
    AnalyticsCenter::SendTransaction("chest", "EUR", 1, 5.0, std::nullopt, std::nullopt,
                                     std::nullopt);
    // Both purchases are already sent when the frames run, and they arrive in order: front() is
    // the gem pack and back() the chest.
    Step(30);
    auto& aws = Of(PROVIDERS::AWS);
    ASSERT_EQ(aws.events.size(), 2u);
    const auto& [name, value, parameters] = aws.events.front();
    EXPECT_EQ(name, "purchase");
    // A purchase carries its price and quantity as parameters and leaves the event's own value at
    // zero.
    EXPECT_EQ(value, 0.0F);
    const std::vector<std::string> five{"product_id", "currency_code", "quantity", "unit_price",
                                        "transaction_id"};
    const std::vector<std::string> keys = KeysOf(parameters);
    // Guards the next check, where begin() + 5 would run past the end of a shorter list.
    ASSERT_GE(keys.size(), five.size());
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5), five);
    EXPECT_EQ(*parameters.Find("quantity"), AnalyticsValue(2));
    EXPECT_EQ(*parameters.Find("unit_price"), AnalyticsValue(0.99));
    EXPECT_EQ(*parameters.Find("transaction_id"), AnalyticsValue("t-1"));
    EXPECT_FALSE(parameters.ContainsKey("receipt"));
    EXPECT_FALSE(parameters.ContainsKey("signature"));
    // The front gave the second purchase its own id as transaction id.
    EXPECT_FALSE(std::get<2>(aws.events.back()).Find("transaction_id")->ToString().empty());

    // The lifetime value adds quantity times unit price: 2 * 0.99 + 1 * 5.0 = 6.98. The comparison
    // has a tolerance because the sum is in floating point.
    const double* ltv = LastUserProperties().Find("ltv_iap")->TryGet<double>();
    ASSERT_NE(ltv, nullptr);
    EXPECT_NEAR(*ltv, 6.98, 1e-9);
    // The user-property record right after each purchase (the start-up's came before).
    ASSERT_GE(aws.userProperties.size(), 3u);
    // The last record belongs to the second purchase, so the one before it shows the state after
    // the first: 2 * 0.99 = 1.98.
    EXPECT_NEAR(
        *aws.userProperties[aws.userProperties.size() - 2].Find("ltv_iap")->TryGet<double>(), 1.98,
        1e-9);
}

TEST_F(ZentricsClientTest, AReservedUserPropertyIsStoredAndSentUnderItsCustomNameAfterAWarning) {
    StartProcess();
    AnalyticsCenter::SetUserProperty("country", "FR", {PROVIDERS::AWS});
    AnalyticsCenter::SetUserProperty("coins", 12, {PROVIDERS::AWS});
    Step(30);
    EXPECT_TRUE(log().Contains(Engine::LogType::Warning,
                               "The key \"country\" can't be used for an user property, it will be "
                               "renamed \"custom_country\"."));
    const auto& properties = LastUserProperties();
    EXPECT_EQ(*properties.Find("custom_country"), AnalyticsValue("FR"));
    EXPECT_FALSE(properties.ContainsKey("country"));
    // Eight fixed keys come first, then the caller's properties in the order they were set.
    // Comparing the whole list also proves that no idfa key slipped in.
    const std::vector<std::string> head{
        "user_id", "app_slug",          "platform",     "nb_sessions",    "total_play_time",
        "ltv_iap", "last_session_date", "install_date", "custom_country", "coins"};
    // The desktop has no advertising identifier: none is sent.
    EXPECT_EQ(KeysOf(properties), head);
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "advertisingId: tracking False"));

    // Stored properties come back with the next process, as the plain values they were.
    RestartProcess();
    const auto& again = LastUserProperties();
    EXPECT_EQ(*again.Find("custom_country"), AnalyticsValue("FR"));
    EXPECT_EQ(*again.Find("coins"), AnalyticsValue(12));
}

TEST_F(ZentricsClientTest,
       EventsBeforeTheApplicationIsKnownGoWithoutSlugAndItsArrivalResendsTheRecord) {
    // Set up in the first frame, before the application file has been read.
    ApplicationController::GetSelectedApplication(false).Done([](const auto&) {},
                                                              [](const std::exception_ptr&) {});
    // These uploads stay out of uploadsOf on purpose: the restart below then makes a new, empty
    // entry, and its size counts the second process alone.
    auto uploads = std::make_shared<Uploads>();
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::AWS, [uploads] {
        return std::make_unique<RecordingZentrics>(PROVIDERS::AWS, "AmazonZentricsDataStore",
                                                   uploads);
    });
    AnalyticsCenter::Init();
    auto* client = AnalyticsCenter::GetProvider(PROVIDERS::AWS);
    ASSERT_NE(client, nullptr);
    ASSERT_TRUE(client->IsReady());
    // Called on the client directly, with no frame run since Init(). The application is still
    // unknown, and the record reaches the uploader before the call returns.
    client->SendEvent("early", 0.0F, {});
    ASSERT_EQ(uploads->events.size(), 1u);
    EXPECT_FALSE(std::get<2>(uploads->events.front()).ContainsKey("app_slug"));

    Step(30);
    // The record the set-up asked for, and another once the slug arrived.
    ASSERT_EQ(uploads->userProperties.size(), 2u);
    EXPECT_EQ(*uploads->userProperties.back().Find("app_slug"), AnalyticsValue("dunmere"));
    EXPECT_EQ(ZentricsClient::commonDataStore()->appSlug, "dunmere");

    // The slug is kept: the next process sends the set-up's record alone, with it.
    RestartProcess();
    ASSERT_EQ(Of(PROVIDERS::AWS).userProperties.size(), 1u);
    EXPECT_EQ(*LastUserProperties().Find("app_slug"), AnalyticsValue("dunmere"));
}

TEST_F(ZentricsClientTest, AFreshDeviceStoresTheAdvertisingIdentifierWithoutEverLoggingIt) {
    // Must be in place before the start, because the record sent during set-up already carries the
    // identifier.
    Platform::Vendors::SetAdvertisingId(
        std::make_unique<Platform::ScriptedAdvertisingId>(Platform::AdvertisingIdAnswer{
            "38400000-8cf0-11bd-b23e-10b96e40000d", true, "limited by the player"}));
    StartProcess();
    const auto& properties = LastUserProperties();
    EXPECT_EQ(*properties.Find("idfa"), AnalyticsValue("38400000-8cf0-11bd-b23e-10b96e40000d"));
    EXPECT_EQ(*properties.Find("nb_sessions"), AnalyticsValue(1));
    // With no earlier session to name, the first one reports its own start, which is also the
    // install date.
    EXPECT_EQ(*properties.Find("last_session_date"), *properties.Find("install_date"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "advertisingId: tracking True"));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "limited by the player"));
    // Searches for the first eight characters alone, so a shortened identifier in a log line would
    // be caught as well.
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.text.find("38400000"), std::string::npos) << line.text;
    }
}

TEST(CloudRecordText, WritesRecordsAsJsonWithInvariantNumbers) {
    // Covers one value of each kind. The null entry "gone" must be left out of the text
    // altogether, not written as null.
    const EventTuple event{"open \"menu\"",
                           2.5F,
                           {{"ratio", 0.1F},
                            {"ltv_iap", 6.98},
                            {"count", 3},
                            {"big", std::int64_t{1} << 40},
                            {"flag", true},
                            {"gone", nullptr},
                            {"text", "a\\b\n"}}};
    // The float 0.1F must come out as 0.1 and not with the digits it gains as a double, and 1 <<
    // 40 in full as 1099511627776. In the raw string \n is two characters, the escape for the
    // input's line break.
    EXPECT_EQ(Vorlin::Cloud::Sdk::CloudRecordText::EventRecordText(event),
              R"({"name":"open \"menu\"","value":2.5,"ratio":0.1,"ltv_iap":6.98,"count":3,)"
              R"("big":1099511627776,"flag":true,"text":"a\\b\n"})");
    EXPECT_EQ(Vorlin::Cloud::Sdk::CloudRecordText::UserPropertyRecordText({}), "{}");
}

TEST_F(ZentricsClientTest, TheShippedBackEndsAreReadyOnlyWithTheirUploaders) {
    Vorlin::Cloud::Sdk::Amazon::AmazonZentrics amazon;
    Vorlin::Cloud::Sdk::Google::GoogleZentrics google;
    EXPECT_EQ(amazon.provider(), PROVIDERS::AWS);
    EXPECT_EQ(amazon.Name(), "AmazonZentrics");
    EXPECT_EQ(amazon.DATASTORE(), "AmazonZentricsDataStore");
    EXPECT_EQ(google.provider(), PROVIDERS::GCP);
    EXPECT_EQ(google.Name(), "GoogleZentrics");
    EXPECT_EQ(google.DATASTORE(), "GoogleZentricsDataStore");
    amazon.Init();
    google.Init();
    // Without settings the uploaders hold no clients and no token.
    EXPECT_EQ(amazon.IsReady(), Vorlin::Cloud::Sdk::Amazon::KinesisFirehoseWrapper::IsReady());
    EXPECT_EQ(google.IsReady(), Vorlin::Cloud::Sdk::Google::PubSubWrapper::IsReady());
}

}  // namespace
