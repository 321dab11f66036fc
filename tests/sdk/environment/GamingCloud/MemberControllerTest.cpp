/*
 * Logs members in and out, creates them and lists their applications against the local backend,
 * checking both the requests that leave and the sessions left behind. Outside a local build, one
 * login posts to the stage and production servers, and their sessions open together once both have
 * answered. Later administrative requests take their id and token from those sessions, so a login
 * has to settle before them. A local build keeps one session of its own and logs in through the
 * stage host. Passwords and tokens are also searched for in the log.
 */
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "sdk/environment/GamingCloud/MemberController.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Request/VorlinError.h"
#include "sdk/toolkit/ShellLog.h"

namespace BackendTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::DevTools::Request::APIResponseRef;
using Vorlin::Services::DevTools::Request::ERROR_STATUS;
using Vorlin::Services::DevTools::Request::RequestHandler;
using Vorlin::Services::DevTools::Request::VorlinError;
using Vorlin::Services::GamingCloud::ENVIRONMENT;
using Vorlin::Services::GamingCloud::MemberController;
using Vorlin::Services::GamingCloud::MemberSession;
using Vorlin::Services::GamingCloud::WorkspaceSettings;

// Recorded requests are matched against these host names, and the test backend derives each
// server's member id and token from them.
const std::string kStage(WorkspaceSettings::StageHost());
const std::string kProduction(WorkspaceSettings::ProductionHost());

// The result is nullopt both when there is no error and when the error is not a VorlinError, so a
// test that expects some other failure has to check the error itself.
template <class T>
std::optional<ERROR_STATUS> CodeOf(const Outcome<T>& outcome) {
    if (!outcome.error) {
        return std::nullopt;
    }
    try {
        std::rethrow_exception(outcome.error);
    } catch (const VorlinError& error) {
        return error.Code();
    } catch (...) {
        return std::nullopt;
    }
}

class MemberControllerTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Every plain line is written, so that a leak of a secret would show.
        Vorlin::Tools::ShellLog::consoleTagEnablerObject().SetAllTags(true);
    }

    Outcome<APIResponseRef> LogIn(const std::string& mail = TestBackend::kMemberMail,
                                  const std::string& password = TestBackend::kMemberPassword) {
        // The value has two levels. It is set when the login succeeded, but the response inside it
        // is null when a session was already open and nothing was sent, so tests that need a real
        // reply check both.
        return Settle(MemberController::Login(mail, password));
    }

    // Whether any log line holds the text.
    bool Logged(const std::string& text) {
        for (const auto& line : log().lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(MemberControllerTest, ALoginOpensTheStageAndProductionSessionsThatAdministrativePostsUse) {
    const auto reply = LogIn();
    ASSERT_TRUE(reply.value) << reply.message();
    ASSERT_TRUE(*reply.value);
    // The build environment's reply (PRODUCTION).
    EXPECT_EQ((*reply.value)->Data->Get("token")->Value(), TestBackend::MemberToken(kProduction));

    const auto logins = backend().Requests(MemberController::LOGIN_ROUTE);
    ASSERT_EQ(logins.size(), 2U);
    // A set is used because the order in which the two servers are asked does not matter here.
    std::set<std::string> hosts;
    for (const auto& sent : logins) {
        hosts.insert(sent.host);
        EXPECT_EQ(sent.slug, "api");
        EXPECT_EQ(sent.fields.at("mail"), TestBackend::kMemberMail);
        EXPECT_EQ(sent.fields.at("device"), "editor");
        EXPECT_TRUE(sent.fields.at("deviceId").starts_with("ADMIN_"));
        // No session is open yet, so a login must not carry an id or a token.
        EXPECT_FALSE(sent.fields.contains("id"));
        EXPECT_FALSE(sent.fields.contains("token"));
    }
    EXPECT_EQ(hosts, (std::set<std::string>{kStage, kProduction}));
    for (const auto& [environment, host] :
         {std::pair{ENVIRONMENT::PRODUCTION, kProduction}, std::pair{ENVIRONMENT::STAGE, kStage}}) {
        const auto session = MemberController::GetSession(environment);
        EXPECT_TRUE(session->IsOpen()) << host;
        EXPECT_EQ(session->Id, TestBackend::MemberId(host));
        EXPECT_EQ(session->Token, TestBackend::MemberToken(host));
    }
    EXPECT_TRUE(MemberController::IsSessionOpen());
    // The login went to the other two servers, so the local session stays closed.
    EXPECT_FALSE(MemberController::IsSessionOpen(ENVIRONMENT::LOCAL));

    // The request layer's administrative posts carry those sessions: the backend refuses any
    // other token.
    const auto both = Settle(RequestHandler::PostAsAdminForStageProd(
        "/admin/application/update", JSON::Parse(R"({"name":"x"})").As<JSONObject>(), false));
    ASSERT_TRUE(both.value) << both.message();
    // One reply for each of the two servers.
    EXPECT_EQ(both.value->size(), 2U);

    const auto organisations = Settle(MemberController::GetApplications());
    ASSERT_TRUE(organisations.value) << organisations.message();
    ASSERT_EQ(organisations.value->size(), 1U);
    const auto& vorlin = organisations.value->at("vorlin");
    EXPECT_EQ(vorlin->Name, "Vorlin");
    ASSERT_EQ(vorlin->Applications.size(), 1U);
    EXPECT_EQ(vorlin->Applications.front()->Slug, "dunmere");
    // Nothing is cached: the next listing asks again.
    (void)Settle(MemberController::GetApplications());
    // Two listings make two hits, so a listing asks one server and not both.
    EXPECT_EQ(backend().Hits(MemberController::APPLICATIONS_ROUTE), 2);

    // Already logged in: nothing is sent.
    const auto again = LogIn();
    ASSERT_TRUE(again.value) << again.message();
    // Success with a null response is how a login that was not needed is told from one that was
    // sent.
    EXPECT_FALSE(*again.value);
    EXPECT_EQ(backend().Hits(MemberController::LOGIN_ROUTE), 2);

    // These checks come last so that they cover the log of everything above, the administrative
    // posts and listings included.
    EXPECT_FALSE(Logged(TestBackend::kMemberPassword));
    EXPECT_FALSE(Logged(TestBackend::MemberToken(kStage)));
    EXPECT_FALSE(Logged(TestBackend::MemberToken(kProduction)));
}

TEST_F(MemberControllerTest, ALogOutClosesTheSessionsAndLaterRequestsCarryNoCredentials) {
    ASSERT_TRUE(LogIn().value);
    // The id is copied as text before the logout, so the later comparisons do not depend on the
    // session object.
    const std::string device = MemberController::GetSession()->DeviceId;
    MemberController::LogOut();
    for (const auto environment : {ENVIRONMENT::PRODUCTION, ENVIRONMENT::STAGE}) {
        EXPECT_FALSE(MemberController::IsSessionOpen(environment));
    }
    EXPECT_EQ(MemberController::GetSession()->DeviceId, device);

    // The first login's requests are dropped; otherwise they would break the check for an empty
    // list and mix with the second login's requests below.
    backend().ClearRequests();
    const auto refused = Settle(MemberController::GetApplications());
    EXPECT_EQ(CodeOf(refused), ERROR_STATUS::NOT_LOGGED_IN);
    EXPECT_TRUE(backend().Requests().empty());

    ASSERT_TRUE(LogIn().value);
    // The second login sends the same device id as before, but nothing of the closed sessions' ids
    // or tokens.
    for (const auto& sent : backend().Requests(MemberController::LOGIN_ROUTE)) {
        EXPECT_EQ(sent.fields.at("deviceId"), device);
        EXPECT_FALSE(sent.fields.contains("id"));
        EXPECT_FALSE(sent.fields.contains("token"));
    }
}

TEST_F(MemberControllerTest, AFailedLoginOpensNoSession) {
    struct Case {
        std::string name;
        std::string mail;
        std::string password;
        bool productionUnreachable;
        // With nullopt the row only asks for some error, because an unreachable server need not
        // give a VorlinError.
        std::optional<ERROR_STATUS> code;
    };
    const std::vector<Case> cases{
        {"wrong password", TestBackend::kMemberMail, "guess", false, ERROR_STATUS::WRONG_PASSWORD},
        {"unknown mail", "nobody@dunmere.test", "x", false, ERROR_STATUS::USER_NOT_FOUND},
        // The stage server answers, but the sessions open only once every server has.
        {"one server down", TestBackend::kMemberMail, TestBackend::kMemberPassword, true,
         std::nullopt},
    };
    for (const Case& c : cases) {
        // Nothing in the loop makes the server reachable again, so this row has to stay the last
        // one.
        if (c.productionUnreachable) {
            TestBackend::Unreachable(transport(), kProduction);
        }
        const auto reply = LogIn(c.mail, c.password);
        EXPECT_FALSE(reply.value) << c.name;
        EXPECT_TRUE(reply.error) << c.name;
        if (c.code) {
            EXPECT_EQ(CodeOf(reply), c.code) << c.name;
        }
        // The rows share the same sessions, so one opened by mistake would also show in the rows
        // after it.
        for (const auto environment :
             {ENVIRONMENT::PRODUCTION, ENVIRONMENT::STAGE, ENVIRONMENT::LOCAL}) {
            EXPECT_FALSE(MemberController::IsSessionOpen(environment)) << c.name;
        }
    }
    EXPECT_FALSE(Logged("guess"));
}

TEST_F(MemberControllerTest, ACreatedMemberIsKnownToBothServers) {
    // Creating a member opens both sessions by itself, with no login after it.
    const auto created =
        Settle(MemberController::Create("ada@dunmere.test", "s3cret-pw", "Ada", "Byron"));
    ASSERT_TRUE(created.value) << created.message();
    EXPECT_TRUE(MemberController::IsSessionOpen(ENVIRONMENT::PRODUCTION));
    EXPECT_TRUE(MemberController::IsSessionOpen(ENVIRONMENT::STAGE));
    const auto sent = backend().Requests(MemberController::CREATE_ROUTE);
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].fields.at("firstname"), "Ada");
    EXPECT_EQ(sent[0].fields.at("lastname"), "Byron");
    EXPECT_FALSE(sent[0].fields.contains("token"));

    // Without this logout the login below would find an open session and succeed without sending
    // anything, which would prove nothing about the new member.
    MemberController::LogOut();
    EXPECT_TRUE(LogIn("ada@dunmere.test", "s3cret-pw").value);
    MemberController::LogOut();
    const auto twice =
        Settle(MemberController::Create("ada@dunmere.test", "other", "Ada", "Byron"));
    // The mail is taken by the first creation, so the second is refused and leaves the sessions
    // closed, even though it gives another password.
    EXPECT_EQ(CodeOf(twice), ERROR_STATUS::ID_ALREADY_USED);
    EXPECT_FALSE(MemberController::IsSessionOpen());
    EXPECT_FALSE(Logged("s3cret-pw"));
}

TEST_F(MemberControllerTest, ALocalBuildLogsInOnceThroughTheWorkspaceServer) {
    // This has to come before the login, which picks its servers and sessions by the build
    // environment.
    WorkspaceSettings::SetBuildEnvironmentForTests(ENVIRONMENT::LOCAL);
    const auto reply = LogIn();
    ASSERT_TRUE(reply.value) << reply.message();
    ASSERT_TRUE(*reply.value);
    const auto sent = backend().Requests(MemberController::LOGIN_ROUTE);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0].host, kStage);
    // The request goes to the stage host, yet the session it opens is the local one; the stage
    // session stays closed.
    EXPECT_TRUE(MemberController::IsSessionOpen(ENVIRONMENT::LOCAL));
    EXPECT_FALSE(MemberController::IsSessionOpen(ENVIRONMENT::STAGE));
    EXPECT_FALSE(MemberController::IsSessionOpen(ENVIRONMENT::PRODUCTION));
    MemberController::LogOut();
    EXPECT_FALSE(MemberController::IsSessionOpen(ENVIRONMENT::LOCAL));
}

TEST_F(MemberControllerTest, ALoginReplysDeviceIdIsKept) {
    // Both servers give this same reply. Its device id replaces the one the session made for
    // itself.
    backend().SetData(MemberController::LOGIN_ROUTE,
                      R"({"id":"m-1","token":"t-1","deviceId":"ADMIN_tools-7"})");
    ASSERT_TRUE(LogIn().value);
    EXPECT_EQ(MemberController::GetSession(ENVIRONMENT::STAGE)->DeviceId, "ADMIN_tools-7");
}

TEST_F(MemberControllerTest, ReadsWritesAndShowsItselfWithoutItsToken) {
    MemberSession fresh(ENVIRONMENT::STAGE);
    EXPECT_FALSE(fresh.IsOpen());
    EXPECT_TRUE(fresh.DeviceId.starts_with("ADMIN_"));
    MemberSession nullInit;
    nullInit.Init(JSONObjectRef());
    // Init with a null object leaves the session with a usable device id. It equals the other
    // session's, so the id is not made up anew for each object.
    EXPECT_EQ(nullInit.DeviceId, fresh.DeviceId);

    MemberSession session(ENVIRONMENT::STAGE);
    session.Open(JSON::Parse(R"({"id":"m-1","token":"secret-token"})").As<JSONObject>());
    EXPECT_TRUE(session.IsOpen());
    // The text form shows three stars for a token that is set, while the JSON form below carries
    // it in full, so only the text form suits a log.
    EXPECT_EQ(session.ToString(), "[MemberSession: Environment=STAGE, DeviceId=" +
                                      session.DeviceId + ", Id=m-1, Token=***, IsOpen=True]");
    EXPECT_EQ(session.ToJSON()->ToString(),
              R"({"id":"m-1","token":"secret-token","deviceId":")" + session.DeviceId + R"("})");
    session.Close();
    // Closing removes the id and token keys from the JSON altogether instead of writing them
    // empty, and the device id stays.
    EXPECT_EQ(session.ToJSON()->ToString(), R"({"deviceId":")" + session.DeviceId + R"("})");
    EXPECT_EQ(session.ToString(), "[MemberSession: Environment=STAGE, DeviceId=" +
                                      session.DeviceId + ", Id=, Token=, IsOpen=False]");
}

}  // namespace
}  // namespace BackendTests
