/*
 * Drives the publish/subscribe uploader through its static calls and judges it by what two
 * loopback servers recorded and what the engine's log holds. The fixture writes the key file and
 * the settings first, so a test can change either before it calls Init. Init only starts the token
 * exchange, which completes while frames are stepped; hence the waits between a call and its
 * checks. Two clocks matter: the wall clock dates assertions and ages tokens, while game time
 * brings a failed set-up's retry due.
 */
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness/sdk/SdkTest.h"
#include "sdk/environment/Settings/ServiceSettings.h"
#include "sdk/services/Cloud/Google/HttpClientManager.h"
#include "sdk/services/Cloud/Google/PubSubTestServers.h"
#include "sdk/services/Cloud/Google/PubSubWrapper.h"

namespace {

using namespace std::chrono_literals;
using Engine::LogType;
using PubSubTest::TokenAnswer;
using Vorlin::Cloud::Sdk::CloudProperties;
using Vorlin::Cloud::Sdk::EventTuple;
using Vorlin::Cloud::Sdk::Google::HttpClientManager;
using Vorlin::Cloud::Sdk::Google::PubSubWrapper;
using Vorlin::Environment::ServiceSettings;

// One key pair for the whole suite: making RSA keys is slow under the sanitizers.
const PubSubTest::ServiceAccount& Account() {
    // Built at the first call and kept until the process ends. The servers and the key files of
    // this suite share this one pair, so an assertion signed from any of those files can verify
    // against the servers' public key.
    static const PubSubTest::ServiceAccount account;
    return account;
}

class PubSubWrapperTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The hosts must be mapped to the loopback servers before a test calls Init, whose token
        // request goes to one of them.
        servers = std::make_unique<PubSubTest::Servers>(Account(), data().path(),
                                                        Engine::WebTransport::For(runtime()));
        keyFile = data().path() / "vorlin-api.p12";
        Account().WritePkcs12(keyFile, PubSubTest::kPassword, false);
        ServiceSettings::Set(PubSubWrapper::KeyFileSetting, keyFile.string());
        ServiceSettings::Set(PubSubWrapper::KeyPasswordSetting, PubSubTest::kPassword);
        ServiceSettings::Set(PubSubWrapper::ClientEmailSetting, PubSubTest::kClientEmail);
        ServiceSettings::Set(PubSubWrapper::ScopeSetting, PubSubTest::kScope);
        ServiceSettings::Set(PubSubWrapper::HostSetting, PubSubTest::kPubSubHost);
        ServiceSettings::Set(PubSubWrapper::OAuthHostSetting, PubSubTest::kOAuthHost);
    }
    void TearDown() override {
        // A test that ended early may still have a publish held; it is let go before the engine is
        // torn down. The servers go last, so requests still open during that tear-down keep their
        // peer.
        servers->Release();
        SdkTest::TearDown();
        servers.reset();
    }

    // Steps frames until the condition holds (bounded in real time).
    template <class Condition>
    void Until(Condition done, const char* what) {
        // A failed ASSERT returns from this helper only: the test body goes on with its next line.
        // The condition is evaluated again and again, so it must bear repeating.
        ASSERT_TRUE(StepUntilReplied(done)) << what;
    }
    void BecomeReady() {
        PubSubWrapper::Init();
        // The poll is part of the work: IsReady is asked again as frames pass until the token has
        // arrived.
        Until([] { return PubSubWrapper::IsReady(); }, "ready");
    }
    // Lets a scheduled retry of the set-up come due: game time moves by at most a third of a
    // second per frame, so it goes in quarter-second frames.
    void PassBackOffDelay(double seconds) {
        const double step = clock().FrameStep();
        clock().SetFrameStep(0.25);
        // The cast rounds down, so one more frame covers the remainder: 60 seconds give 240 + 1 =
        // 241 frames, or 60.25 seconds of game time.
        Step(static_cast<int>(seconds / 0.25) + 1);
        // Later steps and waits run at the usual frame length again.
        clock().SetFrameStep(step);
    }
    static EventTuple Event(const std::string& name, float value, CloudProperties parameters = {}) {
        return {name, value, std::move(parameters)};
    }

    std::unique_ptr<PubSubTest::Servers> servers;
    std::filesystem::path keyFile;
};

TEST_F(PubSubWrapperTest, AssertionFromEitherContainerIsAcceptedAndMakesTheUploaderReady) {
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "legacy container" : "current container");
        // Drops the first round's token. Without this the uploader would still be ready and the
        // legacy container would never be read.
        PubSubWrapper::Reset();
        Account().WritePkcs12(keyFile, PubSubTest::kPassword, legacy);
        const int before = servers->grants();
        BecomeReady();
        EXPECT_EQ(servers->grants(), before + 1);
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(servers->grantErrors().empty()) << servers->grantErrors().front();
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                             wallClock().UtcNow().time_since_epoch())
                             .count();
        // Equal to the second, so the assertion must take its time from the test's wall clock and
        // not from the machine's.
        EXPECT_EQ(servers->lastIssuedAt(), now);
    }
    // Polls while ready start nothing more.
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(PubSubWrapper::IsReady());
        Step();
    }
    // One grant for each container; the five polls above added none.
    EXPECT_EQ(servers->grants(), 2);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

// The two sends bracket the renewal: 49 minutes after the token the first one still serves, at 49
// + 2 = 51 a new one is fetched.
TEST_F(PubSubWrapperTest, TokenIsRenewedFiveMinutesBeforeTheAssertionEnds) {
    BecomeReady();
    wallClock().Advance(49min);
    PubSubWrapper::SendEvent(Event("early", 1));
    Until([&] { return servers->arrivals().size() == 1; }, "first publish");
    EXPECT_EQ(servers->grants(), 1);

    wallClock().Advance(2min);  // 51 minutes after the token
    PubSubWrapper::SendEvent(Event("late", 2));
    Until([&] { return servers->arrivals().size() == 2; }, "second publish");
    // The second "token" stands before the second "publish": the late record waited for the new
    // token instead of leaving with the old one.
    EXPECT_EQ(servers->sequence(),
              (std::vector<std::string>{"token", "publish", "token", "publish"}));
    EXPECT_EQ(servers->arrivals()[0].authorization, "Bearer token-1");
    EXPECT_EQ(servers->arrivals()[1].authorization, "Bearer token-2");
    EXPECT_TRUE(servers->grantErrors().empty());
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(PubSubWrapperTest, FailedGrantLeavesItNotReadyAndRetriesAfterTheBackOff) {
    struct Case {
        TokenAnswer answer;
        const char* logged;
    };
    // A dropped connection has no status to compare, so its entry holds only the start of the
    // message.
    const std::vector<Case> cases{
        {TokenAnswer::InvalidGrant, "GetAccessToken failed : status 400 (invalid_grant)"},
        {TokenAnswer::ServerError, "GetAccessToken failed : status 500"},
        {TokenAnswer::NoToken, "GetAccessToken failed : status 200, no access_token"},
        {TokenAnswer::Drop, "GetAccessToken failed : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.logged);
        PubSubWrapper::Reset();
        // The last case's text is the beginning of the other cases' messages, so an error left
        // from an earlier round would end the wait below at once.
        log().Clear();
        servers->AnswerTokens(c.answer);
        // The servers live through the whole loop, so grants are counted from here and not from
        // zero.
        const int before = servers->grants();
        PubSubWrapper::Init();
        Until([&] { return log().Contains(LogType::Error, c.logged); }, "the failure logged");
        // Readiness polls do not start set-ups of their own while the retry waits.
        for (int i = 0; i < 10; ++i) {
            EXPECT_FALSE(PubSubWrapper::IsReady());
            Step();
        }
        EXPECT_EQ(servers->grants(), before + 1);

        // Changed before the delay passes, because the retry may reach the server while those
        // frames are stepped.
        servers->AnswerTokens(TokenAnswer::Token);
        PassBackOffDelay(PubSubWrapper::SetupRetryDelay + 0.5);
        Until([] { return PubSubWrapper::IsReady(); }, "ready after the retry");
        // The failed grant and one retry; more would mean that polls or frames had started further
        // set-ups.
        EXPECT_EQ(servers->grants(), before + 2);
    }
}

TEST_F(PubSubWrapperTest, PublishesLeaveOneAtATimeInOrderWithEveryAttributeAText) {
    BecomeReady();
    // The four calls follow each other without a frame between them, so records pile up behind the
    // first and both the order and the overlap are put to the test.
    PubSubWrapper::SendEvent(Event("open menu", 1, {{"custom_name", "shop"}, {"level", 3}}));
    // Five thousand million does not fit 32 bits; cut to that size it would arrive as 705032704.
    PubSubWrapper::SetUserProperty({{"gems", std::int64_t{5'000'000'000}}, {"payer", true}});
    // Both events travel in one publish, so the four calls make four arrivals with five messages.
    PubSubWrapper::SendEvents(
        {Event("dig", 0.25f, {{"ratio", 1.5}, {"fast", false}}), Event("rest", -2.5f)});
    PubSubWrapper::SendEvent(Event("last", 7));
    Until([&] { return servers->arrivals().size() == 4; }, "four publishes");

    const auto arrivals = servers->arrivals();
    const std::string events = "/v1/projects/vorlin-api/topics/user_event:publish";
    const std::string properties = "/v1/projects/vorlin-api/topics/user_property:publish";
    ASSERT_EQ(arrivals[0].messages.size(), 1u);
    EXPECT_EQ(arrivals[0].path, events);
    // The whole map is compared, so an extra attribute fails too. The float 1 must arrive as "1",
    // without decimals.
    EXPECT_EQ(arrivals[0].messages[0],
              (std::map<std::string, std::string>{
                  {"name", "open menu"}, {"value", "1"}, {"custom_name", "shop"}, {"level", "3"}}));
    EXPECT_EQ(arrivals[1].path, properties);
    // A property message carries just the given pairs, with no name or value of its own, and a
    // bool is written with a capital letter.
    EXPECT_EQ(arrivals[1].messages.at(0),
              (std::map<std::string, std::string>{{"gems", "5000000000"}, {"payer", "True"}}));
    EXPECT_EQ(arrivals[2].path, events);
    ASSERT_EQ(arrivals[2].messages.size(), 2u);
    // 0.25, 1.5 and -2.5 are exact in binary, so their short texts do not depend on rounding.
    EXPECT_EQ(arrivals[2].messages[0].at("value"), "0.25");
    EXPECT_EQ(arrivals[2].messages[0].at("ratio"), "1.5");
    EXPECT_EQ(arrivals[2].messages[0].at("fast"), "False");
    EXPECT_EQ(arrivals[2].messages[1].at("value"), "-2.5");
    EXPECT_EQ(arrivals[3].messages.at(0).at("name"), "last");
    EXPECT_EQ(servers->nonTextAttributes(), 0);
    EXPECT_EQ(servers->maxConcurrent(), 1);
    EXPECT_EQ(log().Count(LogType::Error), 0u);
}

TEST_F(PubSubWrapperTest, RefusedTokenResetsReadinessAndOtherErrorsAreLogged) {
    BecomeReady();
    servers->AnswerPublishes(500);
    PubSubWrapper::SendEvent(Event("a", 1));
    Until([&] { return log().Contains(LogType::Error, "PushMessage failed : status 500"); },
          "500 logged");
    // A 500 says nothing against the token, so the uploader stays ready; only the 401 below costs
    // it its readiness.
    EXPECT_TRUE(PubSubWrapper::IsReady());

    servers->AnswerPublishes(401);
    PubSubWrapper::SendEvent(Event("b", 1));
    Until([&] { return log().Contains(LogType::Error, "PushMessage failed : status 401"); },
          "401 logged");
    servers->AnswerPublishes(0);
    // The next poll asks for a new token; the next record carries it.
    Until([] { return PubSubWrapper::IsReady(); }, "ready again");
    // The first set-up and the one after the 401; the 500 caused none.
    EXPECT_EQ(servers->grants(), 2);
    PubSubWrapper::SendEvent(Event("c", 1));
    // Publishes answered 500 or 401 count as arrivals too, so "c" is the third and index 2 must
    // carry the second token.
    Until([&] { return servers->arrivals().size() == 3; }, "third publish");
    EXPECT_EQ(servers->arrivals()[2].authorization, "Bearer token-2");
}

TEST_F(PubSubWrapperTest, StalledPublishIsCutByTheTimeOutAndLaterRecordsStillGo) {
    BecomeReady();
    // Set once ready, so the first token exchange ran under the earlier limits. The total is the
    // shorter of the two and is what ends the held publish.
    HttpClientManager::Instance().SetTimeouts({.connect = 2000ms, .total = 600ms});
    servers->StallNextPublish();
    PubSubWrapper::SendEvent(Event("stuck", 1));
    PubSubWrapper::SendEvent(Event("next", 2));
    // The held publish counts as the first arrival. Publishes go one at a time, so "next" can
    // arrive only after "stuck" has been cut off.
    Until([&] { return servers->arrivals().size() == 2; }, "the later record");
    Until([&] { return log().Contains(LogType::Error, "PushMessage failed : Request timeout"); },
          "time-out logged");
    EXPECT_EQ(servers->arrivals()[1].messages.at(0).at("name"), "next");
    servers->Release();
    // Cut off, the uploader is not ready and sets up again.
    Until([] { return PubSubWrapper::IsReady(); }, "ready again");
}

TEST_F(PubSubWrapperTest, MissingSettingsOrKeyKeepItNotReadyWithoutShowingSecrets) {
    // Until Init has been called there is no instance to hand out, and asking for one throws.
    EXPECT_THROW((void)PubSubWrapper::Instance(), std::logic_error);
    ServiceSettings::Set(PubSubWrapper::ScopeSetting, "");
    ServiceSettings::Set(PubSubWrapper::HostSetting, "");
    PubSubWrapper::Init();
    Step(3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(PubSubWrapper::IsReady());
        PassBackOffDelay(60);
    }
    // One line names both settings, and three rounds of 60 seconds with polls between them add no
    // second one: this failure is not reported again at each retry.
    EXPECT_EQ(log().Count(LogType::Error), 1u);
    EXPECT_TRUE(log().Contains(LogType::Error, "pubsub_scope"));
    EXPECT_TRUE(log().Contains(LogType::Error, "pubsub_host"));
    for (const auto& line : log().lines()) {
        EXPECT_EQ(line.text.find(PubSubTest::kPassword), std::string::npos) << line.text;
    }
    EXPECT_EQ(servers->grants(), 0);

    // A key that cannot be read: the key error at each attempt and no grant.
    PubSubWrapper::Reset();
    log().Clear();
    ServiceSettings::Set(PubSubWrapper::ScopeSetting, PubSubTest::kScope);
    ServiceSettings::Set(PubSubWrapper::HostSetting, PubSubTest::kPubSubHost);
    ServiceSettings::Set(PubSubWrapper::KeyFileSetting, (data().path() / "absent.p12").string());
    const std::string keyError =
        "Couldn't find the private key for the Zentrics PubSubWrapper, events won't be sent.";
    PubSubWrapper::Init();
    Step(2);
    PassBackOffDelay(PubSubWrapper::SetupRetryDelay + 0.5);
    // One error from Init's attempt and one from the retry. IsReady is not polled here, so
    // stepping frames alone must bring the retry about.
    EXPECT_EQ(log().Count(LogType::Error), 2u);
    EXPECT_TRUE(log().Contains(LogType::Error, keyError));
    EXPECT_EQ(servers->grants(), 0);

    // Once the key reads, its error is forgotten: the first record goes.
    ServiceSettings::Set(PubSubWrapper::KeyFileSetting, keyFile.string());
    // Four delays leave room for the next attempt even if the wait has grown after two failures.
    PassBackOffDelay(4 * PubSubWrapper::SetupRetryDelay);
    Until([] { return PubSubWrapper::IsReady(); }, "ready with the key");
    // The two key errors are removed, so the count below speaks for the first record alone.
    log().Clear();
    PubSubWrapper::SendEvent(Event("first", 1));
    Until([&] { return servers->arrivals().size() == 1; }, "first record");
    EXPECT_EQ(log().Count(LogType::Error), 0u);

    // A wrong password opens nothing and tells so, without the password.
    PubSubWrapper::Reset();
    // The file itself is intact and was read a moment ago, so only the password can make this
    // set-up fail.
    ServiceSettings::Set(PubSubWrapper::KeyPasswordSetting, "wrongwrong");
    PubSubWrapper::Init();
    Step(2);
    EXPECT_FALSE(PubSubWrapper::IsReady());
    EXPECT_TRUE(log().Contains(LogType::Error, "could not be opened with its password"));
}

}  // namespace
