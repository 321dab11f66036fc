/*
 * Runs the delivery-stream uploader against a local server that keeps the calls it gets, and
 * checks how events are grouped, what each record holds and what is logged. SendEvent collects
 * events in a window that ends on the engine's clock or by FlushBatching; they then leave as
 * PutRecordBatch calls, while user properties skip the window and go as PutRecord. Tests therefore
 * advance the clock to close a window, then step frames until the answers are back. Those that
 * change a setting do so before Init.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/DeliveryStreamServer.h"
#include "harness/sdk/SdkTest.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Analytics/AnalyticsCenter.h"
#include "sdk/services/Cloud/Amazon/KinesisFirehoseWrapper.h"
#include "sdk/services/Cloud/Zentrics/ZentricsProviders.h"

namespace {

using Engine::LogType;
using TestHarness::DeliveryStreamServer;
using Vorlin::Cloud::Sdk::CloudProperties;
using Vorlin::Cloud::Sdk::EventTuple;
using Vorlin::Cloud::Sdk::Amazon::KinesisFirehoseWrapper;
using Vorlin::Environment::ServiceSettings;

class KinesisFirehoseWrapperTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        server = std::make_unique<DeliveryStreamServer>(data().path());
        server->Attach(Engine::WebTransport::For(runtime()));
        // The server's own constants, so that the calls it receives are made with the key, region
        // and endpoint it expects.
        ServiceSettings::Set("firehose_access_key_id", DeliveryStreamServer::AccessKeyId);
        ServiceSettings::Set("firehose_secret_access_key", DeliveryStreamServer::SecretAccessKey);
        ServiceSettings::Set("firehose_region", DeliveryStreamServer::Region);
        ServiceSettings::Set("firehose_endpoint", DeliveryStreamServer::Endpoint());
    }
    void TearDown() override {
        // Tear-down also runs after a set-up that failed, when there may be no server yet. The
        // check makes a refused call fail whichever test caused it; front() is evaluated only on
        // failure, when the list has an entry.
        if (server) {
            EXPECT_TRUE(server->refusals().empty()) << server->refusals().front();
        }
        SdkTest::TearDown();
        // Destroyed after the engine's tear-down, so calls still open then keep their peer.
        server.reset();
    }

    void Init() {
        KinesisFirehoseWrapper::Init();
        // Readiness is expected at once, with no frame stepped. A failed ASSERT leaves only this
        // helper, not the test.
        ASSERT_TRUE(KinesisFirehoseWrapper::IsReady());
    }
    // Lets the open window start and run out on the engine's clock.
    void EndWindow() {
        // The window starts on a frame, so the clock may move only after one; the two frames at
        // the end let the wrapper notice that time is up.
        Step();
        clock().Advance(KinesisFirehoseWrapper::BatchWindowSeconds);
        Step(2);
    }
    // Steps until the server holds the calls and every answer has come back.
    bool WaitForCalls(std::size_t count) {
        return StepUntilReplied([&] {
            // More calls than asked for also satisfy this, so tests that need an exact number
            // check it themselves. With nothing pending, errors from the answers can be looked for
            // in the log.
            return server->callCount() >= count &&
                   Engine::WebTransport::For(runtime()).pendingCount() == 0;
        });
    }
    static EventTuple Event(std::string name, CloudProperties parameters = {}) {
        // The value is fixed at 1.5, which is exact in binary and appears as "value":1.5 in the
        // expected records.
        return {std::move(name), 1.5f, std::move(parameters)};
    }

    std::unique_ptr<DeliveryStreamServer> server;
};

TEST_F(KinesisFirehoseWrapperTest, EventsOfOneWindowGoAsOneSignedBatchInOrder) {
    Init();
    // A null parameter is left out of the record: "gone" does not appear in the expected text
    // below.
    KinesisFirehoseWrapper::SendEvent(Event("first", {{"level", 3}, {"gone", nullptr}}));
    // The float must be written as 0.1, not as the longer 0.10000000149 that widening it to a
    // double would show.
    KinesisFirehoseWrapper::SendEvent(Event("second", {{"ratio", 0.1f}, {"won", true}}));
    KinesisFirehoseWrapper::SendEvent(Event("third", {{"mode", "classic"}}));
    Step(30);
    // The thirty frames before and the one after this jump have to take less than a second of
    // engine time together, or the window would be over before the check.
    clock().Advance(KinesisFirehoseWrapper::BatchWindowSeconds - 1.0);
    Step();
    EXPECT_EQ(server->callCount(), 0U);

    clock().Advance(1.0);
    ASSERT_TRUE(WaitForCalls(1));
    auto calls = server->calls();
    // The wait accepts more than one call; this pins that the three events shared a single one.
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].operation, "PutRecordBatch");
    EXPECT_EQ(calls[0].stream, "zentrics_user_events");
    EXPECT_EQ(calls[0].records,
              (std::vector<std::string>{R"({"name":"first","value":1.5,"level":3})",
                                        R"({"name":"second","value":1.5,"ratio":0.1,"won":true})",
                                        R"({"name":"third","value":1.5,"mode":"classic"})"}));

    // The next event opens a window of its own.
    KinesisFirehoseWrapper::SendEvent(Event("fourth"));
    EndWindow();
    ASSERT_TRUE(WaitForCalls(2));
    calls = server->calls();
    ASSERT_EQ(calls.size(), 2U);
    EXPECT_EQ(calls[1].records, std::vector<std::string>{R"({"name":"fourth","value":1.5})"});
    EXPECT_EQ(log().Count(LogType::Error), 0U);
}

TEST_F(KinesisFirehoseWrapperTest, AFlushSendsAtOnceAndTheWindowThenEndsEmpty) {
    Init();
    KinesisFirehoseWrapper::FlushBatching();  // no window: nothing
    // Not even a log line: a flush without a window does nothing.
    EXPECT_TRUE(log().lines().empty());

    KinesisFirehoseWrapper::SendEvent(Event("purchase", {{"price", 4.99}}));
    Step();
    // Two seconds into the window, well before its end, so the call that follows can only come
    // from the flush.
    clock().Advance(2.0);
    Step();
    KinesisFirehoseWrapper::FlushBatching();
    EXPECT_TRUE(log().Contains(LogType::Log, "FlushBatching: sending 1 events"));
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_EQ(server->calls()[0].records,
              std::vector<std::string>{R"({"name":"purchase","value":1.5,"price":4.99})"});

    // Goes past the moment at which the flushed window would have ended: the event must not be
    // sent twice, nor an empty batch sent.
    clock().Advance(KinesisFirehoseWrapper::BatchWindowSeconds);
    Step(5);
    EXPECT_EQ(server->callCount(), 1U);
    EXPECT_EQ(KinesisFirehoseWrapper::PendingCount(), 0U);
}

TEST_F(KinesisFirehoseWrapperTest, TheShippedBackEndsEventLeavesAtOnceWhenTheGameLosesFocus) {
    using Vorlin::Services::ExternalServices::Analytics::AnalyticsCenter;
    using Vorlin::Services::ExternalServices::Analytics::PROVIDERS;
    Vorlin::Cloud::Sdk::RegisterZentricsProviders();
    // Leaves GCP without a factory, so only the delivery-stream side is exercised. It comes after
    // the registration above, which could otherwise put one in place.
    AnalyticsCenter::RegisterProviderFactory(PROVIDERS::GCP, nullptr);
    AnalyticsCenter::Init();
    Step(5);
    AnalyticsCenter::SendEvent("open menu", 1.0f, {{"screen", "shop"}}, {PROVIDERS::AWS});
    // The event passes through the analytics center first. Losing focus before it has reached the
    // wrapper would find nothing to flush.
    ASSERT_TRUE(StepUntilReplied([] { return KinesisFirehoseWrapper::PendingCount() > 0; }));
    runtime().SetFocus(false);
    Step(2);
    EXPECT_TRUE(log().Contains(LogType::Log, "FlushBatching: sending 1 events"));
    // The set-up's user-property record goes too; the event's batch leaves without its window.
    ASSERT_TRUE(StepUntilReplied([this] {
        for (const auto& call : server->calls()) {
            if (call.records.size() == 1 &&
                call.records[0].find(R"("name":"open menu")") != std::string::npos) {
                return true;
            }
        }
        return false;
    }));
}

TEST_F(KinesisFirehoseWrapperTest, ABusyWindowIsSplitIntoCallsWithinTheLimits) {
    Init();
    // 1200 events make calls of 500, 500 and 200. Names count from 0, so the second call begins
    // with e500 and the last ends with e1199.
    for (int i = 0; i < 1200; ++i) {
        KinesisFirehoseWrapper::SendEvent(Event("e" + std::to_string(i)));
    }
    // A record over 1000 KiB is dropped with a warning; the others still go.
    KinesisFirehoseWrapper::SendEvent(Event("huge", {{"blob", std::string(1000 * 1024, 'x')}}));
    EndWindow();
    ASSERT_TRUE(WaitForCalls(3));
    const auto calls = server->calls();
    ASSERT_EQ(calls.size(), 3U);
    std::vector<std::size_t> sizes;
    for (const auto& call : calls) {
        sizes.push_back(call.records.size());
    }
    EXPECT_EQ(sizes, (std::vector<std::size_t>{500, 500, 200}));
    EXPECT_EQ(calls[1].records.front(), R"({"name":"e500","value":1.5})");
    // The oversized event was sent last, yet e1199 closes the final call: it was left out without
    // disturbing its neighbours.
    EXPECT_EQ(calls[2].records.back(), R"({"name":"e1199","value":1.5})");
    EXPECT_TRUE(log().Contains(LogType::Warning, "dropping the record of event \"huge\""));
}

TEST_F(KinesisFirehoseWrapperTest, RejectionsAndFailedCallsAreLogged) {
    Init();
    // The index counts from 0: record 1 is "b", reported as #1 of the 3.
    server->RejectRecords({1});
    for (const char* name : {"a", "b", "c"}) {
        KinesisFirehoseWrapper::SendEvent(Event(name));
    }
    EndWindow();
    ASSERT_TRUE(WaitForCalls(1));
    EXPECT_TRUE(log().Contains(LogType::Error,
                               "zentrics_user_events rejected 1 of 3 records: #1 "
                               "ServiceUnavailableException (Slow down.)"));

    // A failure during a flush is logged when its call completes, as is a failed user property.
    server->FailWith(500, "ServiceUnavailableException");
    KinesisFirehoseWrapper::SendEvent(Event("d"));
    KinesisFirehoseWrapper::FlushBatching();
    KinesisFirehoseWrapper::SetUserProperty({{"level", 2}});
    // The server's count runs on from the start of the test: the batch of three, the batch with
    // "d" and the property make 3.
    ASSERT_TRUE(WaitForCalls(3));
    EXPECT_TRUE(log().Contains(LogType::Error, "PutRecordBatch to zentrics_user_events failed"));
    EXPECT_TRUE(log().Contains(LogType::Error, "PutRecord to zentrics_user_properties failed"));
    EXPECT_TRUE(log().Contains(LogType::Error, "500"));
}

TEST_F(KinesisFirehoseWrapperTest, UserPropertiesGoOnePutRecordEach) {
    Init();
    // Empty properties send nothing, which is why three calls to SetUserProperty yield two
    // arrivals.
    KinesisFirehoseWrapper::SetUserProperty({});
    KinesisFirehoseWrapper::SetUserProperty({{"country", "FR"}, {"level", 12}});
    KinesisFirehoseWrapper::SetUserProperty({{"country", "FR"}, {"level", 13}});
    // No window is ended here: properties leave without waiting for one, and two in a row are not
    // merged though only the level differs.
    ASSERT_TRUE(WaitForCalls(2));
    const auto calls = server->calls();
    ASSERT_EQ(calls.size(), 2U);
    for (const auto& call : calls) {
        EXPECT_EQ(call.operation, "PutRecord");
        EXPECT_EQ(call.stream, "zentrics_user_properties");
    }
    EXPECT_EQ(calls[0].records, std::vector<std::string>{R"({"country":"FR","level":12})"});
    EXPECT_EQ(calls[1].records, std::vector<std::string>{R"({"country":"FR","level":13})"});
    EXPECT_EQ(log().Count(LogType::Error), 0U);
}

TEST_F(KinesisFirehoseWrapperTest, AStalledCallIsCutByTheTimeOutAndLaterRecordsStillGo) {
    // Has to precede Init. The limit runs in real time, so a short one keeps the test quick.
    ServiceSettings::Set("firehose_timeout_seconds", "1");
    Init();
    server->Hold();
    KinesisFirehoseWrapper::SendEvent(Event("stalled"));
    EndWindow();
    // Waits for the error and not for a call count, because the held call gets no answer from the
    // server.
    ASSERT_TRUE(StepUntilReplied([&] { return log().Count(LogType::Error) > 0; }));
    EXPECT_TRUE(log().Contains(LogType::Error, "Request timeout"));
    // Without this the later call would be held as well.
    server->Release();

    KinesisFirehoseWrapper::SendEvent(Event("later"));
    EndWindow();
    // The stalled call is counted too, so the second one is that of "later".
    ASSERT_TRUE(WaitForCalls(2));
    EXPECT_EQ(server->calls().back().records,
              std::vector<std::string>{R"({"name":"later","value":1.5})"});
    // Still the time-out's error alone: the later call went through without adding one.
    EXPECT_EQ(log().Count(LogType::Error), 1U);
}

TEST_F(KinesisFirehoseWrapperTest, MissingSettingsLeaveItNotReadyWithOneErrorAndNoValue) {
    ServiceSettings::Set("firehose_secret_access_key", "");
    ServiceSettings::Set("firehose_endpoint", "");
    KinesisFirehoseWrapper::Init();
    // The second Init must not repeat the report; the count below stays at one.
    KinesisFirehoseWrapper::Init();
    EXPECT_FALSE(KinesisFirehoseWrapper::IsReady());
    ASSERT_EQ(log().Count(LogType::Error), 1U);
    const auto& line = log().lines().back().text;
    EXPECT_NE(line.find("firehose_secret_access_key"), std::string::npos) << line;
    EXPECT_NE(line.find("firehose_endpoint"), std::string::npos) << line;
    // The key id is set, so neither its setting's name nor its value belongs in the line.
    EXPECT_EQ(line.find("firehose_access_key_id"), std::string::npos) << line;
    EXPECT_EQ(line.find(DeliveryStreamServer::AccessKeyId), std::string::npos) << line;

    // Without a successful set-up each of these calls is harmless: nothing throws, and after five
    // frames the server has still seen no call.
    KinesisFirehoseWrapper::SendEvent(Event("nowhere"));
    KinesisFirehoseWrapper::SetUserProperty({{"level", 1}});
    KinesisFirehoseWrapper::FlushBatching();
    Step(5);
    EXPECT_EQ(server->callCount(), 0U);
}

TEST_F(KinesisFirehoseWrapperTest, AMalformedEndpointIsNamedWithoutItsValue) {
    // A host name without a scheme, so it is present but not usable as an address.
    ServiceSettings::Set("firehose_endpoint", "firehose.internal");
    KinesisFirehoseWrapper::Init();
    EXPECT_FALSE(KinesisFirehoseWrapper::IsReady());
    EXPECT_TRUE(
        log().Contains(LogType::Error, "firehose_endpoint is not an http or https address"));
    // The message names the setting only; the text given for it must not reach the error log.
    EXPECT_FALSE(log().Contains(LogType::Error, "firehose.internal"));
}

}  // namespace
