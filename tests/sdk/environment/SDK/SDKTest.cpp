// The SDK start-up in the offline account mode, with and without the player's account, against
// the local test backend: nothing but public and administrative routes may be reached.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "sdk/environment/GamingCloud/Account.h"
#include "sdk/environment/Request/LoginResponse.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Save/DataSave.h"

namespace {

using namespace BackendTests;
using Vorlin::SDK;
using Vorlin::Services::DevTools::Request::LoginResponse;
using Vorlin::Services::DevTools::Request::LoginResponseRef;
using Vorlin::Services::DevTools::Request::RequestHandler;
using Vorlin::Services::GamingCloud::Account;
using Vorlin::Services::GamingCloud::ApplicationController;
using Vorlin::Services::GamingCloud::ApplicationRef;
using Vorlin::Services::GamingCloud::UserRef;
using VoidPromise = Platform::Promise<void>;

// Routes that the offline account mode must never reach.
const std::vector<std::string> kPrivateRoutes = {"/application/get", "/user/get/profile",
                                                 "/custom_user_data/get", "/custom_user_data/send"};

class SDKTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        EnableShellLines();
    }
    // The start-up's failures are plain lines of the untagged source.
    static void EnableShellLines() {
        Vorlin::Tools::ShellLog::consoleTagEnablerObject().EnableTag(
            Vorlin::Tools::LogSource::Shell, true);
    }
    void ExpectNoPrivateHits() {
        for (const auto& route : kPrivateRoutes) {
            EXPECT_EQ(backend().Hits(route), 0) << route;
        }
    }
};

TEST_F(SDKTest, WithoutTheAccountOnlyTheApplicationIsNeeded) {
    const auto first = Settle(SDK::Init(false, false, false));
    ASSERT_TRUE(first.value) << first.message();
    EXPECT_EQ(first.value->get(), LoginResponse::ValidResponse().get());
    ASSERT_TRUE(ApplicationController::Application());
    EXPECT_EQ(ApplicationController::Application()->Slug, "dunmere");

    // A later call that asks for the account shares the succeeded start-up: no account steps.
    const auto withAccount = Settle(SDK::Init(true, false, false));
    EXPECT_TRUE(withAccount.value) << withAccount.message();
    // A public request goes through and carries the application's version.
    const auto echo = Settle(RequestHandler::Post("/public/echo", nullptr, false));
    ASSERT_TRUE(echo.value) << echo.message();
    EXPECT_EQ(backend().Requests("/public/echo").at(0).fields.at("app_version"), "1.4.0");
    ExpectNoPrivateHits();
}

TEST_F(SDKTest, WithTheAccountTheStartUpFailsAndIsRebuilt) {
    // Two callers before the start-up settles share it and its failure.
    const auto one = Watch(SDK::Init(true, false, false));
    const auto two = Watch(SDK::Init(true, false, false));
    ASSERT_TRUE(StepUntil([&] { return one->settled() && two->settled(); }));
    EXPECT_EQ(one->message(), "OFFLINE SELECTED");
    EXPECT_EQ(two->message(), "OFFLINE SELECTED");
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "OFFLINE SELECTED"));
    // The application step ran nevertheless.
    EXPECT_TRUE(ApplicationController::Application());

    // The next call builds a new start-up, which fails the same way; one without the account
    // then succeeds.
    log().Clear();
    EXPECT_EQ(Settle(SDK::Init(true, false, false)).message(), "OFFLINE SELECTED");
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "OFFLINE SELECTED"));
    // A request that needs the account is refused with the start-up's error.
    EXPECT_EQ(Settle(RequestHandler::Post("/user/get/profile", nullptr, true)).message(),
              "OFFLINE SELECTED");
    EXPECT_TRUE(Settle(SDK::Init(false, false, false)).value);
    ExpectNoPrivateHits();
}

TEST_F(SDKTest, NestedCallsResolveAtOnce) {
    bool resolved = false;
    SDK::Init(true, false, true).Done([&](const LoginResponseRef&) { resolved = true; });
    EXPECT_TRUE(resolved);
}

TEST_F(SDKTest, AccountOperationsStayOnTheDevice) {
    EXPECT_EQ(Settle(Account::Login("a@b.c", "pw")).message(), "OFFLINE SELECTED");
    EXPECT_EQ(Settle(Account::CheckSlugAvailable("dig")).message(), "OFFLINE SELECTED");
    EXPECT_EQ(Settle(Account::ReloadMyself(true)).message(), "You are not logged in");
    EXPECT_EQ(Settle(Account::ReloadMyself(false)).message(), "OFFLINE SELECTED");
    // A profile by id: the start-up with the account fails; as a nested call the loader
    // refuses the route on the device.
    EXPECT_EQ(Settle(Account::GetProfile(std::string("p-2"), false, false)).message(),
              "OFFLINE SELECTED");
    EXPECT_EQ(Settle(Account::GetProfile(std::string("p-2"), false, true)).message(),
              "OFFLINE SELECTED");
    ExpectNoPrivateHits();
}

TEST_F(SDKTest, InitServicesRunsTheRegisteredSteps) {
    struct Case {
        const char* application;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {R"([{"slug":"dunmere"}])", {"shop", "inventory"}},
        {R"([{"slug":"dunmere","modules":{"achievements":{}}}])",
         {"achievements", "shop", "inventory"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.application);
        Ship("application.json", c.application);
        RestartProcess();
        EnableShellLines();
        std::vector<std::string> ran;
        auto step = [&ran](std::string name) {
            return [&ran, name] {
                ran.push_back(name);
                return VoidPromise::Resolved();
            };
        };
        SDK::SetServiceStartup({step("achievements"), step("shop"), step("inventory")});
        const auto done = Settle(SDK::InitServices());
        ASSERT_TRUE(done.value) << done.message();
        EXPECT_TRUE(*done.value);
        EXPECT_EQ(ran, c.expected);
        EXPECT_TRUE(
            log().Contains(Engine::LogType::Log, "Failed to init the SDK with account creation"));
    }
    // A failing step rejects the whole start-up of the services.
    SDK::SetServiceStartup(
        {nullptr, [] { return VoidPromise::Rejected(std::runtime_error("no catalogue")); },
         nullptr});
    EXPECT_EQ(Settle(SDK::InitServices()).message(), "no catalogue");
    ExpectNoPrivateHits();
}

TEST_F(SDKTest, TheSaveStoresPushAndPullStayOnTheDevice) {
    using Vorlin::Services::CustomUserData::DataSave;
    DataSave::ResetBackend();
    for (int i = 0; i < 10; ++i) {
        DataSave::Set("coins", i);  // the tenth write pushes
    }
    EXPECT_EQ(Settle(DataSave::Push()).message(), "OFFLINE SELECTED");
    EXPECT_FALSE(Settle(DataSave::Pull()).value);
    EXPECT_EQ(DataSave::Get("coins", 0), 9);
    ExpectNoPrivateHits();
}

TEST_F(SDKTest, TheFirstStartUpRefusesASignatureKeyOfTheWrongLength) {
    using Vorlin::Services::DevTools::Encryption;
    constexpr const char* kShortKey = "only-twenty-characters";
    Encryption::Reset();
    ::setenv("VORLIN_SIGNATURE_KEY", kShortKey, 1);
    ::setenv("VORLIN_SIGNATURE_DIGITS", kSignatureDigits, 1);
    const auto started = Settle(SDK::Init(false, false, false));
    ::unsetenv("VORLIN_SIGNATURE_KEY");
    ::unsetenv("VORLIN_SIGNATURE_DIGITS");
    EXPECT_TRUE(started.value) << "a start-up without signed requests goes on";
    EXPECT_FALSE(Encryption::IsConfigured());
    EXPECT_TRUE(log().Contains(Engine::LogType::Error, "request signature settings refused"));
    EXPECT_FALSE(log().Contains(Engine::LogType::Error, kShortKey)) << "the key is never logged";
    EXPECT_FALSE(Settle(RequestHandler::Post("/public/signed/echo", nullptr, false)).value);
    EXPECT_EQ(backend().Hits("/public/signed/echo"), 0);
}

}  // namespace
