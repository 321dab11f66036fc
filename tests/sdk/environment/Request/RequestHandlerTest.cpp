/*
 * Sends requests through RequestHandler to the test backend and checks both ends: what the backend
 * received and how the call settled. Settle turns a call into an Outcome with either a value or an
 * error and its message, and CodeOf reduces the error to a backend code. Player requests take id
 * and token from the Session singleton, administrative ones from the member session of an
 * environment, so a test fills that shared state before it posts. Replies feed back into it: a
 * wrong token closes the session that was used.
 */
#include <string>

#include <gtest/gtest.h>

#include "../Backend/BackendTest.h"
#include "sdk/environment/GamingCloud/MemberController.h"
#include "sdk/environment/GamingCloud/Session.h"
#include "sdk/environment/Request/RequestHandler.h"
#include "sdk/environment/Request/VorlinError.h"

namespace BackendTests {
namespace {

using namespace Vorlin::Libs::JSON;
using Vorlin::Services::DevTools::Request::APIResponseRef;
using Vorlin::Services::DevTools::Request::ERROR_STATUS;
using Vorlin::Services::DevTools::Request::RequestHandler;
using Vorlin::Services::DevTools::Request::VorlinError;
using Vorlin::Services::GamingCloud::ENVIRONMENT;
using Vorlin::Services::GamingCloud::MemberController;
using Vorlin::Services::GamingCloud::Session;
using Vorlin::Services::GamingCloud::WorkspaceSettings;

const std::string kStage(WorkspaceSettings::StageHost());
const std::string kProduction(WorkspaceSettings::ProductionHost());

// The code of a VorlinError rejection; nullopt for any other outcome.
std::optional<ERROR_STATUS> CodeOf(const Outcome<APIResponseRef>& outcome) {
    if (!outcome.error) {
        return std::nullopt;
    }
    // Rethrowing the stored exception is the way to learn its type. A timeout or an HTTP failure
    // ends in the catch-all and gives nullopt, just as a success does, so a caller that must tell
    // them apart also checks value or message.
    try {
        std::rethrow_exception(outcome.error);
    } catch (const VorlinError& error) {
        return error.Code();
    } catch (...) {
        return std::nullopt;
    }
}

JSONObjectRef Parameters(std::string_view json) {
    return JSON::Parse(json).As<JSONObject>();
}

// Opens the environment's member session with the id and token the backend holds for host. Both
// are pasted into the JSON text unescaped, so they must not contain quotes or backslashes. The two
// arguments have to match: STAGE with kStage, PRODUCTION with kProduction.
void OpenMember(ENVIRONMENT environment, const std::string& host) {
    MemberController::GetSession(environment)
        ->Open(Parameters(R"({"id":")" + TestBackend::MemberId(host) + R"(","token":")" +
                          TestBackend::MemberToken(host) + R"("})"));
}

class RequestHandlerTest : public BackendTest {};

TEST_F(RequestHandlerTest, PostsTheFixedAndSessionParametersOnACopyOfTheCallersObject) {
    const auto& session = Session::Instance();
    session->Id = "abc";
    session->Token = "tok";
    // The caller's "stale" token collides with the session's "tok"; the echo below must return
    // "tok", so session values win over the caller's.
    const auto caller = Parameters(R"({"score":3,"token":"stale"})");

    const auto reply = Settle(RequestHandler::Post("/public/echo", caller, true));
    ASSERT_TRUE(reply.value) << reply.message();
    const JSONObjectRef data = (*reply.value)->Data;
    EXPECT_EQ(data["host"].ToText(), kStage);
    EXPECT_EQ(data["slug"].ToText(), "dunmere");
    const JSONNodeRef fields = data["fields"];
    EXPECT_EQ(fields["score"].ToText(), "3");
    EXPECT_EQ(fields["deviceId"].ToText(), session->DeviceId);
    EXPECT_EQ(fields["app_version"].ToText(), "1.4.0");
    EXPECT_FALSE(fields["language"].ToText().empty());
    EXPECT_EQ(fields["device"].ToText(), "android");
    EXPECT_EQ(fields["id"].ToText(), "abc");
    EXPECT_EQ(fields["token"].ToText(), "tok");
    // The caller's object is left as it was.
    EXPECT_EQ(caller->ToString(), R"({"score":3,"token":"stale"})");

    // Without a session and without parameters: the fixed members only, no id or token.
    session->Id.reset();
    session->Token.reset();
    const auto bare = Settle(RequestHandler::Post("/public/echo", nullptr, true));
    ASSERT_TRUE(bare.value) << bare.message();
    const JSONNodeRef bareFields = (*bare.value)->Data["fields"];
    EXPECT_EQ(bareFields["device"].ToText(), "android");
    // Indexing a member that is not there yields a null-like node, which is how absence is checked
    // here.
    EXPECT_TRUE(bareFields["id"].IsNullLike());
    EXPECT_TRUE(bareFields["token"].IsNullLike());
}

TEST_F(RequestHandlerTest, SignedRoutesCarryASignatureTheServerVerifies) {
    Session::Instance()->Id = "abc";
    const auto reply = Settle(RequestHandler::Post("/public/signed/echo", nullptr, false));
    ASSERT_TRUE(reply.value) << reply.message();
    const JSONNodeRef fields = (*reply.value)->Data["fields"];
    // Midnight UTC of 2026-01-01 in milliseconds, where the test's wall clock starts, so the stamp
    // can be compared exactly.
    EXPECT_EQ(fields["timestamp"].ToText(), "1767225600000");
    EXPECT_FALSE(fields["signature"].ToText().empty());
}

TEST_F(RequestHandlerTest, ReplyEnvelopesAndTransportFailures) {
    struct Case {
        const char* route;
        std::optional<ERROR_STATUS> code;  // nullopt: not a backend error
        // A nullptr leaves the message unchecked; such a row must have a code, because the success
        // test below reads the message of rows without one.
        const char* message;               // the rejection's message, "" for a success
    };
    const Case cases[] = {
        {"/public/error/601", ERROR_STATUS::WRONG_TOKEN, "Wrong token"},
        {"/public/error/nodata", std::nullopt, ""},
        {"/public/error/noerrors", ERROR_STATUS::UNKNOWN_ERROR, nullptr},
        {"/public/error/notjson", ERROR_STATUS::UNKNOWN_ERROR, nullptr},
        {"/public/error/500", std::nullopt, "HTTP/1.1 500 Internal Server Error"},
        {"/public/error/slow", std::nullopt, "Request timeout"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        // Filled again for each row: the wrong-token row closes the session, and the rows after it
        // expect to find it open at the end.
        Session::Instance()->Id = "abc";
        Session::Instance()->Token = "tok";
        const auto reply = Settle(RequestHandler::Post(c.route, nullptr, true));
        EXPECT_EQ(CodeOf(reply), c.code);
        if (c.message != nullptr) {
            EXPECT_EQ(reply.message(), c.message);
        }
        // The order matters: a row with a code short-circuits, so no string_view is built from a
        // null message.
        if (c.code || std::string_view(c.message) != "") {
            EXPECT_FALSE(reply.value);
        } else {
            ASSERT_TRUE(reply.value);
            // A reply without data still resolves, with an empty object in Data that can be used
            // without a null check.
            EXPECT_EQ((*reply.value)->Data->Count(), 0);
            EXPECT_TRUE((*reply.value)->Errors.empty());
        }
        // Only a wrong token closes the session.
        EXPECT_EQ(Session::Instance()->IsOpen(), c.code != ERROR_STATUS::WRONG_TOKEN);
    }
}

TEST_F(RequestHandlerTest, AnAccountRouteIsRefusedOnTheDeviceInOfflineMode) {
    const auto reply = Settle(RequestHandler::Post("/user/update", nullptr, true));
    EXPECT_EQ(reply.message(), "OFFLINE SELECTED");
    // An empty request list shows that the refusal came from the device; a refusal by the server
    // would have left a recorded request.
    EXPECT_TRUE(backend().Requests().empty());
}

TEST_F(RequestHandlerTest, AdministrativeRequestsNeedAnOpenMemberSession) {
    // No member session is open yet, so the error code is produced locally and the backend sees
    // nothing.
    const auto refused =
        Settle(RequestHandler::PostAsAdmin("/admin/member/get/applications", nullptr, false));
    EXPECT_EQ(CodeOf(refused), ERROR_STATUS::NOT_LOGGED_IN);
    EXPECT_EQ(refused.message(), "You are not logged in.");
    EXPECT_TRUE(backend().Requests().empty());

    // The workspace's server (STAGE) with its own member's credentials, under "/api".
    OpenMember(ENVIRONMENT::STAGE, kStage);
    const auto reply =
        Settle(RequestHandler::PostAsAdmin("/admin/member/get/applications", nullptr, false));
    ASSERT_TRUE(reply.value) << reply.message();
    const auto sent = backend().Requests("/admin/member/get/applications");
    ASSERT_EQ(sent.size(), 1U);
    // Administrative requests use the slug "api" where the player's echo above showed "dunmere",
    // and they name "editor" as the device instead of "android".
    EXPECT_EQ(sent[0].slug, "api");
    EXPECT_EQ(sent[0].host, kStage);
    EXPECT_EQ(sent[0].fields.at("device"), "editor");
    EXPECT_TRUE(sent[0].fields.at("deviceId").starts_with("ADMIN_"));
    EXPECT_EQ(sent[0].fields.at("id"), TestBackend::MemberId(kStage));

    // A wrong token logs the members out.
    MemberController::GetSession(ENVIRONMENT::STAGE)->Token = "expired";
    // The session still counts as open, so this request gets past the login check and fails on its
    // token.
    const auto wrong =
        Settle(RequestHandler::PostAsAdmin("/admin/member/get/applications", nullptr, false));
    EXPECT_EQ(CodeOf(wrong), ERROR_STATUS::WRONG_TOKEN);
    EXPECT_FALSE(MemberController::IsSessionOpen(ENVIRONMENT::STAGE));
}

TEST_F(RequestHandlerTest, StageAndProductionEachGetTheirOwnCredentials) {
    OpenMember(ENVIRONMENT::STAGE, kStage);
    OpenMember(ENVIRONMENT::PRODUCTION, kProduction);
    const auto caller = Parameters(R"({"orgSlug":"vorlin"})");
    // One call yields two replies, keyed by environment.
    const auto replies =
        Settle(RequestHandler::PostAsAdminForStageProd("/admin/application/create", caller, false));
    ASSERT_TRUE(replies.value) << replies.message();
    ASSERT_EQ(replies.value->size(), 2U);
    EXPECT_TRUE(replies.value->at(ENVIRONMENT::PRODUCTION)->IsSuccess());
    EXPECT_TRUE(replies.value->at(ENVIRONMENT::STAGE)->IsSuccess());
    // The expected token is looked up by the host that received the request, so swapped
    // credentials would fail here.
    for (const auto& sent : backend().Requests("/admin/application/create")) {
        EXPECT_EQ(sent.fields.at("token"), TestBackend::MemberToken(sent.host)) << sent.host;
        EXPECT_EQ(sent.fields.at("orgSlug"), "vorlin");
    }
    // Still just orgSlug: the credentials were not written into the caller's object.
    EXPECT_EQ(caller->Count(), 1);
}

}  // namespace
}  // namespace BackendTests
