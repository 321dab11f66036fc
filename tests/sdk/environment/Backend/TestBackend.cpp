/*
 * Runs a loopback HTTPS server and answers its requests from tables that a test fills. A POST is
 * parsed into a Received, recorded, kept waiting if its route is held, and then answered; a GET is
 * looked up by its whole path among the files. The test's thread and the server's threads share
 * the tables and the record under one mutex, and a condition variable wakes held requests on a
 * release or at the end. Answers are tried in a fixed order: echo and error routes, member
 * accounts, the administrative token check, set replies, handlers, and last the built-in
 * application answers.
 */
#include "TestBackend.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "harness/TestCertificate.h"
#include "platform/engine/web/WebTransport.h"
#include "sdk/environment/Signature/Encryption.h"
#include "sdk/environment/Workspace/WorkspaceSettings.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace BackendTests {

namespace {

using namespace std::chrono_literals;
using Vorlin::Libs::JSON::JSONNodeRef;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Services::GamingCloud::WorkspaceSettings;

// A host other than the production one counts as stage, so an unknown name gives "stage" too.
std::string EnvironmentOf(std::string_view host) {
    return host == WorkspaceSettings::ProductionHost() ? "production" : "stage";
}

// Field values come from the request and may hold quotes, so the object is built from JSON nodes
// and not joined as text.
std::string FieldsJson(const TestBackend::Received& received) {
    auto fields = JSONObject::Create();
    for (const auto& [key, value] : received.fields) {
        fields->Set(key, JSONNodeRef(value));
    }
    auto data = JSONObject::Create();
    data->Set("fields", fields);
    data->Set("host", JSONNodeRef(received.host));
    data->Set("slug", JSONNodeRef(received.slug));
    return data->ToString();
}

}  // namespace

// The data is pasted in unchanged and must already be JSON text: status 1 with "{}" gives
// {"status":1,"data":{}}.
std::string TestBackend::Envelope(int status, const std::string& dataJson) {
    return R"({"status":)" + std::to_string(status) + R"(,"data":)" + dataJson + "}";
}

// The message goes between quotes without escaping, so it must hold no quotes or backslashes. Code
// 601 with "Wrong token" gives {"status":0,"errors":[{"code":601,"message":"Wrong token"}]}.
std::string TestBackend::Refusal(int code, const std::string& message) {
    return R"({"status":0,"errors":[{"code":)" + std::to_string(code) + R"(,"message":")" +
           message + R"("}]})";
}

std::string TestBackend::Field(const Received& received, const std::string& key) {
    const auto found = received.fields.find(key);
    return found == received.fields.end() ? std::string() : found->second;
}

// A second handler for the same route replaces the first. Whatever the handler captures must live
// as long as requests can arrive.
void TestBackend::Route(const std::string& route, Handler handler) {
    const std::lock_guard lock(mutex_);
    handlers_.insert_or_assign(route, std::move(handler));
}

TestBackend::TestBackend(const std::filesystem::path& folder)
    : certificate_(folder / "backend.pem") {
    const auto key = folder / "backend.key";
    // The certificate names both hosts, so one server can stand for either of them in a TLS
    // handshake. It must be written before the server is given the two paths.
    TestHarness::WriteSelfSignedCertificate({std::string(WorkspaceSettings::StageHost()),
                                             std::string(WorkspaceSettings::ProductionHost())},
                                            certificate_, key);
    // server_ is declared last in the class, so the mutex and the tables that these callbacks
    // reach through "this" exist before the first request can come in.
    server_ = std::make_unique<TestHarness::LoopbackServer>(
        certificate_.string(), key.string(), [this](httplib::Server& routes) {
            routes.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
                Handle(request, response);
            });
            routes.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
                HandleGet(request, response);
            });
        });
    if (server_->port() <= 0) {
        throw std::runtime_error("the test backend cannot listen");
    }
}

TestBackend::~TestBackend() {
    {
        // The flag is set under the lock so that a held request cannot test it, miss the
        // notification and then sleep on until its time-out.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    // The server goes first, while the mutex and the tables its threads use are still alive; held
    // requests have been woken by then.
    server_.reset();
}

void TestBackend::Attach(Engine::WebTransport& transport) const {
    // Both names lead to the same port; the Host header later tells the two environments apart.
    transport.hosts().Map(WorkspaceSettings::StageHost(), "127.0.0.1", port());
    transport.hosts().Map(WorkspaceSettings::ProductionHost(), "127.0.0.1", port());
    transport.SetCaFile(certificate_);
}

void TestBackend::Unreachable(Engine::WebTransport& transport, std::string_view host) {
    (void)transport.hosts().Unmap(host);
}

// The token depends on the environment, so "member-token-stage" is refused by the production host
// and the other way round.
std::string TestBackend::MemberToken(std::string_view host) {
    return "member-token-" + EnvironmentOf(host);
}

std::string TestBackend::MemberId(std::string_view host) {
    return "member-" + EnvironmentOf(host);
}

void TestBackend::SetReply(const std::string& route, Reply reply) {
    const std::lock_guard lock(mutex_);
    replies_.insert_or_assign(route, std::move(reply));
}

// Takes no lock here, because SetReply locks the mutex itself and it is not recursive.
void TestBackend::SetData(const std::string& route, const std::string& dataJson) {
    SetReply(route, Reply{200, Envelope(1, dataJson)});
}

void TestBackend::SetFile(const std::string& path, Reply reply, bool cutShort) {
    const std::lock_guard lock(mutex_);
    files_.insert_or_assign(path, File{std::move(reply), cutShort});
}

void TestBackend::HandleGet(const httplib::Request& request, httplib::Response& response) {
    Received received;
    received.host = request.get_header_value("Host");
    // The Host header can carry the port after a colon; cutting it leaves a name that compares
    // equal to the workspace host names.
    if (const auto colon = received.host.find(':'); colon != std::string::npos) {
        received.host.resize(colon);
    }
    received.route = request.path;
    for (const auto& [key, value] : request.params) {
        received.fields.emplace(key, value);
    }
    // The file is copied out under the lock and starts as a 404, so an unknown path needs no
    // branch and the response is built without holding up other requests.
    File file{{404, "not found"}, false};
    {
        const std::lock_guard lock(mutex_);
        received_.push_back(received);
        if (const auto found = files_.find(request.path); found != files_.end()) {
            file = found->second;
        }
    }
    response.status = file.reply.httpStatus;
    if (!file.cutShort) {
        response.set_content(file.reply.body, "application/octet-stream");
        return;
    }
    const std::string body = file.reply.body;
    // The provider runs after this method has returned, so it owns a copy of the body. For 10
    // bytes the response announces 10, sends 5 and then gives up.
    response.set_content_provider(
        body.size(), "application/octet-stream",
        [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
            if (offset == 0) {
                sink.write(body.data(), body.size() / 2);
            }
            return false;  // the connection drops before the announced length
        });
}

// Affects POST requests that arrive from now on; GET requests do not look at the held routes.
void TestBackend::Hold(const std::string& route) {
    const std::lock_guard lock(mutex_);
    held_.insert(route);
}

void TestBackend::Release(const std::string& route) {
    {
        const std::lock_guard lock(mutex_);
        held_.erase(route);
    }
    // All held routes share one condition variable, so every waiter wakes, checks its own route
    // and sleeps again if that is still held.
    changed_.notify_all();
}

// Requests are recorded on arrival, so one that is still held back counts as a hit already.
int TestBackend::Hits(std::string_view route) const {
    return static_cast<int>(Requests(route).size());
}

// Returns a copy, which the caller can read without the lock while server threads go on recording.
std::vector<TestBackend::Received> TestBackend::Requests() const {
    const std::lock_guard lock(mutex_);
    return received_;
}

std::vector<TestBackend::Received> TestBackend::Requests(std::string_view route) const {
    const std::lock_guard lock(mutex_);
    std::vector<Received> found;
    for (const Received& received : received_) {
        if (received.route == route) {
            found.push_back(received);
        }
    }
    return found;
}

int TestBackend::Waiting(std::string_view route) const {
    const std::lock_guard lock(mutex_);
    const auto found = waiting_.find(route);
    return found == waiting_.end() ? 0 : found->second;
}

// Clears the record alone: replies, handlers, files, accounts and held routes stay as they are.
void TestBackend::ClearRequests() {
    const std::lock_guard lock(mutex_);
    received_.clear();
}

void TestBackend::Handle(const httplib::Request& request, httplib::Response& response) {
    Received received;
    received.host = request.get_header_value("Host");
    if (const auto colon = received.host.find(':'); colon != std::string::npos) {
        received.host.resize(colon);
    }
    const std::string& path = request.path;
    // The search starts behind the leading slash: "/api/public/echo" has its second slash at 4,
    // giving the slug "api" and the route "/public/echo". A path of one segment gives an empty
    // route.
    const auto second = path.find('/', 1);
    received.slug = path.substr(1, second == std::string::npos ? std::string::npos : second - 1);
    received.route = second == std::string::npos ? std::string() : path.substr(second);
    for (const auto& [key, value] : request.params) {
        received.fields.emplace(key, value);
    }
    // A multipart part without a file name is an ordinary form field; for a real file only its
    // presence is noted. As emplace keeps an existing key, the first value of a repeated field
    // wins.
    for (const auto& [key, part] : request.files) {
        if (part.filename.empty()) {
            received.fields.emplace(key, part.content);
        } else {
            received.hasFile = true;
        }
    }
    {
        std::unique_lock lock(mutex_);
        // Recorded before the wait, so that a test can see a request whose reply is still held.
        received_.push_back(received);
        if (held_.contains(received.route) || received.route == "/public/error/slow") {
            ++waiting_[received.route];
            // Waiting gives up the mutex, so Release and other requests can go on. The slow route
            // ignores Release and ends when the backend stops; after 20 seconds any held request
            // is answered anyway.
            changed_.wait_for(lock, 20s, [&] {
                return stopping_ ||
                       (received.route != "/public/error/slow" && !held_.contains(received.route));
            });
            --waiting_[received.route];
        }
    }
    // The lock's scope has to be closed here, because Answer takes the same mutex again.
    const Reply reply = Answer(received);
    response.status = reply.httpStatus;
    response.set_content(reply.body, "application/json");
}

TestBackend::Reply TestBackend::AnswerMember(const Received& received) {
    const std::string mail = Field(received, "mail");
    const std::string password = Field(received, "password");
    {
        const std::lock_guard lock(mutex_);
        // A set reply is returned before the accounts are touched, so a create answered this way
        // registers nobody.
        if (const auto found = replies_.find(received.route); found != replies_.end()) {
            return found->second;
        }
        auto& known = members_[received.host];
        // The known member is added when a host first gets a member request; try_emplace leaves an
        // existing entry alone on later ones.
        known.try_emplace(kMemberMail, kMemberPassword);
        if (received.route == "/admin/member/create") {
            // In these refusals the first number is the HTTP status and the second the error code.
            // A new account falls through to the login checks below, which it passes with the
            // password just stored.
            if (!known.try_emplace(mail, password).second) {
                return {200, Refusal(200, "Mail already used")};
            }
        }
        const auto member = known.find(mail);
        if (member == known.end()) {
            return {200, Refusal(302, "User not found")};
        }
        if (member->second != password) {
            return {200, Refusal(600, "Wrong password")};
        }
    }
    // Identity and token derive from the host alone, so all members of one server get the same
    // pair.
    return {200, Envelope(1, R"({"id":")" + MemberId(received.host) + R"(","token":")" +
                                 MemberToken(received.host) + R"("})")};
}

TestBackend::Reply TestBackend::Answer(const Received& received) {
    const std::string& route = received.route;
    if (route == "/public/echo") {
        return {200, Envelope(1, FieldsJson(received))};
    }
    if (route == "/public/signed/echo") {
        const std::string timestampText = Field(received, "timestamp");
        const double timestamp = timestampText.empty() ? 0.0 : std::stod(timestampText);
        // The signed text is the timestamp's whole seconds followed by the id: 1700000000.5 and
        // "p1" give "1700000000p1". A missing timestamp counts as 0.
        const std::string text =
            std::to_string(static_cast<long long>(timestamp)) + Field(received, "id");
        if (Vorlin::Services::DevTools::Encryption::CheckEncryption(
                text, Field(received, "signature"), timestamp)) {
            return {200, Envelope(1, FieldsJson(received))};
        }
        return {200, Refusal(713, "Bad signature")};
    }
    if (route == "/public/error/601") {
        return {200, Refusal(601, "Wrong token")};
    }
    if (route == "/public/error/nodata") {
        return {200, R"({"status":1})"};
    }
    if (route == "/public/error/noerrors") {
        return {200, R"({"status":0})"};
    }
    if (route == "/public/error/notjson") {
        return {200, "this is no JSON"};
    }
    if (route == "/public/error/500" || route == "/public/error/slow") {
        return {500, "{}"};
    }
    // Handled ahead of the token check, since a member has no token before logging in.
    if (route == "/admin/member/login" || route == "/admin/member/create") {
        return AnswerMember(received);
    }
    // Checked before set replies and handlers, so those answer an administrative route only when
    // the token is right.
    if (route.starts_with("/admin/")) {
        if (Field(received, "token") != MemberToken(received.host)) {
            return {200, Refusal(601, "Wrong token")};
        }
    }
    const std::string appSlug = Field(received, "appSlug");
    const std::string application = R"({"slug":")" + (appSlug.empty() ? "dunmere" : appSlug) +
                                    R"(","name":"Dunmere","versionNumber":"2.0.0","env":")" +
                                    EnvironmentOf(received.host) + R"("})";
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = replies_.find(route); found != replies_.end()) {
            return found->second;
        }
    }
    Handler handler;
    {
        const std::lock_guard lock(mutex_);
        if (const auto found = handlers_.find(route); found != handlers_.end()) {
            // The handler is copied and then called without the lock, so it may take its own lock
            // or use the backend's public methods without a deadlock.
            handler = found->second;
        }
    }
    if (handler) {
        return handler(received);
    }
    // These defaults are reached only when the test has set neither a reply nor a handler for the
    // route.
    if (route == "/application/get" || route == "/admin/application/get") {
        return {200, Envelope(1, R"({"application":)" + application + "}")};
    }
    if (route == "/admin/application/update") {
        return {200, Envelope(1, R"({"application":)" + application + "}")};
    }
    if (route == "/admin/application/create") {
        return {200,
                Envelope(1, R"({"appSlug":")" + (appSlug.empty() ? "new-app" : appSlug) + R"("})")};
    }
    if (route == "/admin/member/get/applications") {
        return {200, Envelope(1, R"({"memberships":{"vorlin":{"name":"Vorlin","slug":"vorlin",)"
                                 R"("applications":[)" +
                                     application + "]}}}")};
    }
    return {404, Refusal(404, "Page not found")};
}

}  // namespace BackendTests
