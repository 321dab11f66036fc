#pragma once
// A local game backend for tests: HTTPS on 127.0.0.1 with a certificate made at start-up for the
// stage and the production host names, both mapped to it on the engine's transport. It answers
// the routes the request layer, the data loader and the account services speak, records every
// request it receives, and counts hits per route, so that a test can show that a route was never
// reached.
//
// Routes (after the "/<slug>" part of the path, any slug):
//   /public/echo              status 1, data {"fields": {form fields}, "host", "slug"}
//   /public/signed/echo       as echo when "signature" verifies against "timestamp" and the
//                             session "id", else status 0 with CRYPTO_FAILED (713)
//   /public/error/601         status 0, error 601 "Wrong token"
//   /public/error/nodata      {"status": 1}
//   /public/error/noerrors    {"status": 0}
//   /public/error/notjson     a body that is not JSON
//   /public/error/500         HTTP 500
//   /public/error/slow        held until the backend stops (beyond any time-out)
//   /admin/member/create      registers "mail" with "password" on the receiving server (200
//                             ID_ALREADY_USED for a known mail), then answers as a login
//   /admin/member/login       for a member known to the receiving server, with its password:
//                             the member of the server's environment, {"id", "token"}; else
//                             302 USER_NOT_FOUND or 600 WRONG_PASSWORD. Every server knows
//                             kMemberMail with kMemberPassword from the start. A reply set
//                             with SetReply answers instead.
//   /admin/member/get/applications, /admin/application/get, /admin/application/create,
//   /admin/application/update administrative routes; refused with 601 unless "token" is the
//                             token of the server that receives it
//   /application/get          {"application": {...}} for the "appSlug" field
//   any other route           the reply set with SetReply, else the handler set with Route,
//                             else HTTP 404
// GET requests (media files, tracking links) are answered from the files set with SetFile by
// their whole path, else HTTP 404; they are recorded with the path as route and the query's
// parameters as fields. A file set with cutShort announces its whole length and sends half.
// Hold(route) keeps the replies of a route back until Release(route).
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/web/LoopbackServer.h"

namespace Engine {
class WebTransport;
}

namespace BackendTests {

class TestBackend {
  public:
    struct Received {
        std::string host;   // the Host header, without port
        std::string slug;   // the first segment of the path
        std::string route;  // the rest of the path
        std::map<std::string, std::string> fields;
        bool hasFile = false;
    };
    struct Reply {
        int httpStatus = 200;
        std::string body;
    };

    // Makes the certificate in the folder and starts the server.
    explicit TestBackend(const std::filesystem::path& folder);
    TestBackend(const TestBackend&) = delete;
    TestBackend& operator=(const TestBackend&) = delete;
    ~TestBackend();

    [[nodiscard]] int port() const { return server_->port(); }
    [[nodiscard]] const std::filesystem::path& certificate() const { return certificate_; }

    // Maps the stage and production hosts to the server and trusts its certificate. Needed
    // again for every new runtime.
    void Attach(Engine::WebTransport& transport) const;
    // Removes the host from the transport's map: requests for it fail as a failed look-up.
    static void Unreachable(Engine::WebTransport& transport, std::string_view host);

    // The administrative member every server knows from the start (harmless test values).
    static constexpr const char* kMemberMail = "developer@dunmere.test";
    static constexpr const char* kMemberPassword = "member-password";
    // The member token each server expects on administrative routes.
    [[nodiscard]] static std::string MemberToken(std::string_view host);
    [[nodiscard]] static std::string MemberId(std::string_view host);

    // Answers a request; runs on a server thread, so a handler guards its own state.
    using Handler = std::function<Reply(const Received&)>;

    void SetReply(const std::string& route, Reply reply);
    // A stateful answer for one route (a reply set with SetReply still wins). Features keep
    // their routes in classes of their own that install them here (see the *Routes files).
    void Route(const std::string& route, Handler handler);

    // The backend's answer texts: {"status": status, "data": data} and a refusal with one error.
    [[nodiscard]] static std::string Envelope(int status, const std::string& dataJson);
    [[nodiscard]] static std::string Refusal(int code, const std::string& message);
    // A form field of a request ("" when absent).
    [[nodiscard]] static std::string Field(const Received& received, const std::string& key);
    // Status 1 with the data object's JSON text.
    void SetData(const std::string& route, const std::string& dataJson);
    void SetFile(const std::string& path, Reply reply, bool cutShort = false);
    void Hold(const std::string& route);
    void Release(const std::string& route);

    [[nodiscard]] int Hits(std::string_view route) const;
    [[nodiscard]] std::vector<Received> Requests() const;
    [[nodiscard]] std::vector<Received> Requests(std::string_view route) const;
    // Replies of held routes that wait now.
    [[nodiscard]] int Waiting(std::string_view route) const;
    void ClearRequests();

  private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    void HandleGet(const httplib::Request& request, httplib::Response& response);
    struct File {
        Reply reply;
        bool cutShort = false;
    };
    std::map<std::string, File, std::less<>> files_;
    Reply Answer(const Received& received);
    // The member routes: accounts by server host and mail, holding the password.
    Reply AnswerMember(const Received& received);
    std::map<std::string, std::map<std::string, std::string>, std::less<>> members_;

    std::filesystem::path certificate_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stopping_ = false;
    std::map<std::string, Reply, std::less<>> replies_;
    std::map<std::string, Handler, std::less<>> handlers_;
    std::set<std::string, std::less<>> held_;
    std::map<std::string, int, std::less<>> waiting_;
    std::vector<Received> received_;
    std::unique_ptr<TestHarness::LoopbackServer> server_;
};

}  // namespace BackendTests
