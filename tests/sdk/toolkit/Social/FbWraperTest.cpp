// The social-network wrapper against the social-network SDK's simulator.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "harness/sdk/SdkTest.h"
#include "platform/engine/Time.h"
#include "platform/vendors/SocialNetwork.h"
#include "sdk/toolkit/ShellLog.h"
#include "sdk/toolkit/Social/FbWraper.h"

namespace {

using Lines = std::vector<std::string>;
using Platform::SocialGraphResult;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Tools::Facebook::FBDelegate;
using Vorlin::Tools::Facebook::FbWraper;

// What a promise settled with, once it has.
struct Outcome {
    // Stays null until the promise resolves; a rejection fills the error instead.
    JSONObjectRef value;
    std::optional<std::string> error;
};

// Both callbacks share ownership of the outcome, so a test can start watching before the promise
// settles and read the result later, after the simulator has answered.
std::shared_ptr<Outcome> Watch(const Platform::Promise<JSONObjectRef>& promise) {
    auto outcome = std::make_shared<Outcome>();
    promise.Then([outcome](const JSONObjectRef& value) { outcome->value = value; })
        .Catch([outcome](const std::exception_ptr& error) {
            // An exception_ptr can be read only by rethrowing it. Anything not derived from
            // std::exception would leave this callback uncaught.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                outcome->error = e.what();
            }
        });
    return outcome;
}

SocialGraphResult Reply(std::string raw) {
    SocialGraphResult result;
    // The dictionary is present but empty, which marks the reply as parsed. The fields a test
    // expects back, such as the id 42, can therefore come only from the raw text.
    result.resultDictionary.emplace();
    result.rawResult = std::move(raw);
    return result;
}

class FbWraperTest : public TestHarness::SdkTest {
  protected:
    void SetUp() override {
        SdkTest::SetUp();
        auto made = std::make_unique<Platform::SocialNetworkSimulator>();
        // The plain pointer is taken before ownership moves to the vendor registry; it is valid
        // only while this simulator stays installed there.
        social = made.get();
        Platform::Vendors::SetSocial(std::move(made));
    }

    Platform::SocialNetworkSimulator* social = nullptr;
};

TEST_F(FbWraperTest, InitialisesTheSdkOnceAndActivatesTheAppOrSaysItFailed) {
    FbWraper::Init();
    FbWraper::Init();
    EXPECT_EQ(social->calls(), (Lines{"Init()", "ActivateApp()"}));

    // Without the reset the earlier initialisation would still count, and the next Init would not
    // reach the SDK.
    FbWraper::Reset();
    social->ClearCalls();
    social->initSucceeds = false;
    // A plain untagged line: written when the shell's lines are on.
    Vorlin::Tools::ShellLog::consoleTagEnablerObject().EnableTag(Vorlin::Tools::LogSource::Shell,
                                                                 true);
    FbWraper::Init();
    // After a failed initialisation the app is not activated.
    EXPECT_EQ(social->calls(), (Lines{"Init()"}));
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "Failed to Initialize the Facebook SDK"));
}

TEST_F(FbWraperTest, ALogInResolvesWithTheProfileAndTokenAndASecondTapGetsTheSamePromise) {
    auto first = Watch(FbWraper::Instance().LogIn());
    auto second = Watch(FbWraper::Instance().LogIn());
    // Drops the calls made by the log-in itself, so that the check below sees the profile request
    // alone.
    social->ClearCalls();
    ASSERT_TRUE(social->CompleteLogIn("token-1"));
    Step();  // the profile request leaves from the main thread's next frame pass
    EXPECT_EQ(social->calls(),
              (Lines{"GraphGet(\"me?fields=id, first_name, last_name, gender, email, birthday, "
                     "location\", {})"}));
    ASSERT_TRUE(social->AnswerGraph(Reply(R"({"id": "42", "first_name": "Ana"})")));
    ASSERT_TRUE(first->value);
    // The token is not part of the graph reply; it is added after the profile's own fields.
    EXPECT_EQ(first->value->ToString(),
              R"({"id":"42","first_name":"Ana","access_token":"token-1"})");
    EXPECT_EQ(second->value, first->value);

    // Once settled, a new log-in asks the SDK again, with the six read permissions.
    social->ClearCalls();
    (void)FbWraper::Instance().LogIn();
    EXPECT_EQ(social->calls(),
              (Lines{"LogInWithReadPermissions([public_profile, email, user_friends, "
                     "user_birthday, user_location, user_gender])"}));
}

TEST_F(FbWraperTest, ALogInNobodyCompletesRejectsWithoutAProfileRequest) {
    // A failure rejects with the same text as a cancellation, so the reason "network down" does
    // not reach the caller.
    for (const bool cancel : {true, false}) {
        auto outcome = Watch(FbWraper::Instance().LogIn());
        ASSERT_TRUE(cancel ? social->CancelLogIn() : social->FailLogIn("network down"));
        Step();
        EXPECT_EQ(outcome->error, "User cancelled login");
        EXPECT_EQ(social->GraphPending(), 0u);
    }
}

TEST_F(FbWraperTest, AGraphCallThatFailsRejectsWithRouteErrorAndRawReply) {
    struct Case {
        SocialGraphResult result;
        std::string message;
    };
    SocialGraphResult cancelled = Reply("{}");
    // Cancelled without an error text: the message keeps the blanks on both sides of the empty
    // error, hence two of them between "Error:" and "result".
    cancelled.cancelled = true;
    SocialGraphResult failed = Reply("{\"error\":1}");
    failed.error = "boom";
    // No dictionary is set here, so the call must reject although neither the error nor the
    // cancelled flag is given.
    SocialGraphResult unparsed;
    unparsed.rawResult = "not json";
    // Valid JSON with a dictionary present still rejects when its top level is an array, since the
    // promise carries an object.
    SocialGraphResult notAnObject = Reply("[1, 2]");
    const std::string route = "/me/friends?fields=id";
    for (const Case& c : {Case{cancelled, "Route : " + route + " Error:  result : {}"},
                          Case{failed, "Route : " + route + " Error: boom result : {\"error\":1}"},
                          Case{unparsed, "Route : " + route + " Error:  result : not json"},
                          Case{notAnObject, "Route : " + route + " Error:  result : [1, 2]"}}) {
        FBDelegate call(route);
        // Watched before the call starts, so the outcome is in place whenever the promise settles.
        auto outcome = Watch(call.ResultPromise());
        call.StartCall();
        EXPECT_EQ(social->GraphPending(), 0u) << "queued for the next frame pass";
        Step();
        ASSERT_TRUE(social->AnswerGraph(c.result));
        EXPECT_EQ(outcome->error, c.message);
    }
}

TEST_F(FbWraperTest, TheOverlayPausesTheGameAndRestoresTheScaleItFound) {
    FbWraper::Init();
    Engine::Time::SetTimeScale(0.5f);
    social->ShowGame(false);
    EXPECT_EQ(Engine::Time::timeScale(), 0.0f);
    // A second hide arrives while the scale is already 0. Were it saved again, showing the game
    // would restore 0 and leave it paused; the 0.5 found at the first hide must survive.
    social->ShowGame(false);
    social->ShowGame(true);
    EXPECT_EQ(Engine::Time::timeScale(), 0.5f);
    // Shown without having been hidden: the game's own scale stands.
    Engine::Time::SetTimeScale(2.0f);
    social->ShowGame(true);
    EXPECT_EQ(Engine::Time::timeScale(), 2.0f);
}

}  // namespace
