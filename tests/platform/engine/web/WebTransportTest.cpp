/*
 * Sends HTTP requests from the engine to a server on loopback and checks what each side saw. A
 * request is built, Send hands back a shared operation, and stepping frames lets the worker's
 * reply reach callbacks and waiting coroutines on the test thread. Server handlers run on other
 * threads, so what they record is passed over under a mutex, and a gate holds back the slow route.
 * The runtime has to close its connections before the server stops, and the gate has to open
 * before either.
 */
#include <sys/socket.h>
#include <unistd.h>

#include <netinet/in.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/web/HttpRequest.h"
#include "platform/engine/web/LoopbackServer.h"
#include "platform/engine/web/WebTransport.h"

namespace {

using namespace std::chrono_literals;
using Engine::HttpRequest;
using Engine::HttpResult;
using Operation = std::shared_ptr<Engine::HttpOperation>;

// What the server saw of the last request to /echo.
struct Seen {
    std::string method;
    std::string body;
    httplib::Headers headers;
    httplib::Params params;
    httplib::MultipartFormDataMap files;
    bool multipart = false;
};

// Byte i is (i * 7 + 3) % 256, giving 3, 10, 17 and so on, with wrap-around at i = 37 (262 becomes
// 6). As 7 is odd, each run of 256 bytes holds every byte value once, NUL and line breaks
// included, so text handling or a small shift of the data would show.
std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 7 + 3) % 256);
    }
    return bytes;
}

// Binary mode keeps line endings as they are. A file that cannot be opened reads as an empty
// string, not as an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists direct entries in whatever order the file system gives, so comparing the result with a
// list is reliable for at most one entry. A missing folder throws.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

class WebTransportTest : public TestHarness::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handlers capture the fixture and run on the server's threads, so whatever they touch
        // in it must be thread-safe and outlive the server.
        server = std::make_unique<TestHarness::LoopbackServer>([this](httplib::Server& routes) {
            routes.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
                // Setting the same header twice sends two lines, which the client is expected to
                // join into one value.
                res.set_header("X-Reply", "first");
                res.set_header("X-Reply", "second");
                res.set_content("hello there", "text/plain");
            });
            const auto echo = [this](const httplib::Request& req, httplib::Response& res) {
                // A server thread writes the record here while the test thread may read it through
                // LastSeen, so both take this lock.
                const std::lock_guard lock(seenMutex);
                seen = Seen{req.method, req.body,  req.headers,
                            req.params, req.files, req.is_multipart_form_data()};
                res.set_content("ok", "text/plain");
            };
            routes.Get("/echo", echo);
            routes.Post("/echo", echo);
            routes.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
                res.status = std::stoi(req.matches[1]);
                res.set_content("oops", "text/plain");
            });
            routes.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
                // Blocks this server thread until the gate opens or its 20 second limit passes,
                // which keeps a request in flight for the timeout and abort tests.
                gate.Wait();
                res.set_content("late", "text/plain");
            });
            routes.Get("/file", [](const httplib::Request&, httplib::Response& res) {
                res.set_content(Pattern(100000), "application/octet-stream");
            });
        });
        // The port is not positive if binding failed. A fatal failure here skips the test body,
        // while TearDown still runs.
        ASSERT_GT(server->port(), 0);
        downloads = data().path() / "downloads";
        std::filesystem::create_directories(downloads);
    }

    void TearDown() override {
        // Opened first because stopping the server waits for running handlers; one still held in
        // /slow could delay that until the gate's own limit.
        gate.Open();
        EngineTest::TearDown();  // the runtime goes first, closing its connections
        server.reset();
    }

    // Steps frames until the operation is done, waiting for the worker in between; bounded in
    // real time so that a fault cannot hang the suite.
    bool StepUntilDone(const Operation& operation) {
        return StepUntilReplied([&] { return operation->isDone(); });
    }

    // A failed wait is recorded with EXPECT because ASSERT cannot be used in a function that
    // returns a value. The caller may therefore get an operation that is not done, and should
    // check its result before relying on the reply.
    Operation SendAndWait(const HttpRequest& request) {
        auto operation = request.Send();
        EXPECT_TRUE(StepUntilDone(operation)) << request.url();
        return operation;
    }

    // Returns a copy made under the lock, so the caller can inspect it while handlers go on
    // running.
    Seen LastSeen() {
        const std::lock_guard lock(seenMutex);
        return seen;
    }

    // Declared before the gate and the record, so it would be destroyed after them by default.
    // TearDown resets it explicitly, which ends the handlers while the fields they use still
    // exist.
    std::unique_ptr<TestHarness::LoopbackServer> server;
    TestHarness::Gate gate;
    std::mutex seenMutex;
    Seen seen;
    std::filesystem::path downloads;
};

// Adds nothing to the base; it exists to give a coroutine an owner on a game object.
class Waiter : public Engine::Behaviour {};

// The operation is taken by value, so the suspended coroutine holds its own share of it. The two
// outputs are references and must outlive the coroutine.
Engine::Routine AwaitReply(Operation operation, std::string& text, int& frame) {
    co_await operation;
    text = operation->text();
    frame = Engine::Time::frameCount();
}

TEST_F(WebTransportTest, GetCompletesInAFrameOnTheMainThreadWithStatusBodyAndHeaders) {
    auto operation = HttpRequest::Get(server->Url("/hello")).Send();
    // Nothing has been stepped yet, so the operation must still be in progress however quickly the
    // server answers.
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(operation->result(), HttpResult::InProgress);

    auto* waiter = Engine::GameObject::Create("waiter")->AddComponent<Waiter>();
    std::string routineText;
    int routineFrame = 0;
    waiter->StartCoroutine(AwaitReply(operation, routineText, routineFrame));
    std::thread::id callbackThread;
    int callbackFrame = 0;
    int callbacks = 0;
    operation->OnComplete([&](Engine::HttpOperation&) {
        callbackThread = std::this_thread::get_id();
        callbackFrame = Engine::Time::frameCount();
        ++callbacks;
    });

    ASSERT_TRUE(StepUntilDone(operation));
    EXPECT_EQ(callbacks, 1);
    // The stepping thread is the one running this test, so equality shows that the callback was
    // not run on the worker.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(routineText, "hello there");
    EXPECT_EQ(routineFrame, callbackFrame) << "the routine resumes in the frame of the reply";

    EXPECT_EQ(operation->result(), HttpResult::Success);
    EXPECT_FALSE(operation->isNetworkError());
    EXPECT_FALSE(operation->isHttpError());
    EXPECT_EQ(operation->responseCode(), 200);
    EXPECT_EQ(operation->error(), "");
    EXPECT_EQ(operation->text(), "hello there");
    EXPECT_EQ(operation->bytes().size(), 11u);
    EXPECT_EQ(operation->GetResponseHeader("content-type"), "text/plain");
    // Header lookup ignores case, and the two X-Reply lines are joined with a comma and a space in
    // the order sent.
    EXPECT_EQ(operation->GetResponseHeader("x-reply"), "first, second");
    EXPECT_EQ(operation->GetResponseHeaders().at("X-Reply"), "first, second");
    EXPECT_FALSE(operation->GetResponseHeader("X-Missing").has_value());

    // No frame is stepped between attaching and checking, so the callback has to run inside
    // OnComplete itself.
    bool late = false;
    operation->OnComplete([&late](Engine::HttpOperation&) { late = true; });
    EXPECT_TRUE(late) << "a callback attached once done runs at once";
    EXPECT_EQ(Engine::WebTransport::For(runtime()).pendingCount(), 0u);
}

TEST_F(WebTransportTest, SendsRequestHeaders) {
    auto request = HttpRequest::Get(server->Url("/echo"));
    request.SetRequestHeader("X-Token", "abc 123");
    // The name differs from the one above in case alone, so it replaces that value: the server
    // must count one X-Token, not two.
    request.SetRequestHeader("x-token", "replaced");
    request.SetRequestHeader("Accept", "application/json");
    const auto operation = SendAndWait(request);
    ASSERT_EQ(operation->result(), HttpResult::Success) << operation->error();
    const Seen got = LastSeen();
    EXPECT_EQ(got.headers.count("X-Token"), 1u);
    EXPECT_EQ(got.headers.find("X-Token")->second, "replaced");
    EXPECT_EQ(got.headers.find("Accept")->second, "application/json");
    EXPECT_EQ(got.headers.count("Expect"), 0u);

    // Bad input throws when the header is set, before anything is sent. A CR LF in a value would
    // start a new header line on the wire; Content-Length is refused even though its value is well
    // formed.
    for (const auto& [name, value] :
         std::vector<std::pair<std::string, std::string>>{{"X-Bad", "line\r\nInjected: yes"},
                                                          {"Bad Name", "x"},
                                                          {"", "x"},
                                                          {"Content-Length", "3"}}) {
        EXPECT_THROW(request.SetRequestHeader(name, value), std::invalid_argument) << name;
    }
}

TEST_F(WebTransportTest, FormPostSendsEscapedFieldsInOrder) {
    Engine::WebForm form;
    form.AddField("name", "a b&c=d");
    form.AddField("sign", "1+1%");
    form.AddField("text", "caf\xC3\xA9 \"x\"");
    form.AddField("empty", "");
    const auto operation = SendAndWait(HttpRequest::Post(server->Url("/echo"), form));
    ASSERT_EQ(operation->result(), HttpResult::Success) << operation->error();
    const Seen got = LastSeen();
    EXPECT_EQ(got.method, "POST");
    // A space becomes %20 rather than a plus sign, and each UTF-8 byte is escaped by itself, so C3
    // A9 turns into %C3%A9. The empty field keeps its name and equals sign.
    EXPECT_EQ(got.body, "name=a%20b%26c%3Dd&sign=1%2B1%25&text=caf%C3%A9%20%22x%22&empty=");
    EXPECT_EQ(got.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    // The server's decoded values are compared too, which shows that the escaping can be reversed,
    // including the literal plus and percent signs.
    EXPECT_EQ(got.params.find("name")->second, "a b&c=d");
    EXPECT_EQ(got.params.find("sign")->second, "1+1%");
    EXPECT_EQ(got.params.find("text")->second, "caf\xC3\xA9 \"x\"");
}

TEST_F(WebTransportTest, MultipartPostCarriesFieldsAndFileParts) {
    // The explicit length of 10 keeps the NUL near the end of the header bytes; with the pattern
    // the part is 5010 bytes long.
    const std::string binary = std::string("\x89PNG\r\n\x1a\n\0\xff", 10) + Pattern(5000);
    Engine::WebForm form;
    form.AddField("Fill", "Empty");
    form.AddField("json", R"({"a":[1,2]})");
    // Adding binary data is what turns the post into multipart; the form above, with plain fields
    // alone, went out URL-encoded.
    form.AddBinaryData("file", std::vector<std::uint8_t>(binary.begin(), binary.end()), "shot.png",
                       "image/png");
    // With no file name or type given, the part takes its field name as the file name and
    // application/octet-stream as its type.
    form.AddBinaryData("blob", {1, 2, 3});
    const auto operation = SendAndWait(HttpRequest::Post(server->Url("/echo"), form));
    ASSERT_EQ(operation->result(), HttpResult::Success) << operation->error();
    const Seen got = LastSeen();
    ASSERT_TRUE(got.multipart);
    EXPECT_EQ(got.files.find("Fill")->second.content, "Empty");
    EXPECT_EQ(got.files.find("json")->second.content, R"({"a":[1,2]})");
    const auto& file = got.files.find("file")->second;
    EXPECT_EQ(file.filename, "shot.png");
    EXPECT_EQ(file.content_type, "image/png");
    EXPECT_EQ(file.content, binary);
    const auto& blob = got.files.find("blob")->second;
    EXPECT_EQ(blob.filename, "blob");
    EXPECT_EQ(blob.content_type, "application/octet-stream");
    EXPECT_EQ(blob.content, std::string("\x01\x02\x03"));
}

TEST_F(WebTransportTest, RawPostSendsTheBodyWithItsType) {
    // The body is 7 bytes with a NUL before the closing brace. Code that treated it as a C string
    // would send 5.
    const auto operation = SendAndWait(
        HttpRequest::Post(server->Url("/echo"), std::string("{\"k\":\0}", 7), "application/json"));
    ASSERT_EQ(operation->result(), HttpResult::Success) << operation->error();
    const Seen got = LastSeen();
    EXPECT_EQ(got.body, std::string("{\"k\":\0}", 7));
    EXPECT_EQ(got.headers.find("Content-Type")->second, "application/json");
}

// An error status is still a full reply: it counts as an HTTP error, not a network error, and the
// code and body stay readable. The error text is the status line, as in "HTTP/1.1 404 Not Found".
TEST_F(WebTransportTest, HttpErrorStatusKeepsTheReplyAndNamesTheStatus) {
    for (const auto& [code, text] :
         std::vector<std::pair<int, std::string>>{{500, "HTTP/1.1 500 Internal Server Error"},
                                                  {404, "HTTP/1.1 404 Not Found"},
                                                  {503, "HTTP/1.1 503 Service Unavailable"}}) {
        const auto operation =
            SendAndWait(HttpRequest::Get(server->Url("/status/" + std::to_string(code))));
        EXPECT_EQ(operation->result(), HttpResult::ProtocolError) << code;
        EXPECT_TRUE(operation->isHttpError());
        EXPECT_FALSE(operation->isNetworkError());
        EXPECT_EQ(operation->responseCode(), code);
        EXPECT_EQ(operation->error(), text);
        EXPECT_EQ(operation->text(), "oops");
    }
    // A 204 counts as success. The body is not checked, since HTTP allows none with this status
    // although the handler sets one.
    const auto fine = SendAndWait(HttpRequest::Get(server->Url("/status/204")));
    EXPECT_EQ(fine->result(), HttpResult::Success);
    EXPECT_EQ(fine->responseCode(), 204);
}

TEST_F(WebTransportTest, TimeOutEndsARequestTheServerSitsOn) {
    auto request = HttpRequest::Get(server->Url("/slow"));
    // The gate stays shut throughout this test, so no reply arrives before the gate's own limit
    // and the timeout has to end the request. It is reported as a connection error, without an
    // HTTP status.
    request.SetTimeout(1);
    const auto operation = SendAndWait(request);
    EXPECT_EQ(operation->result(), HttpResult::ConnectionError);
    EXPECT_TRUE(operation->isNetworkError());
    EXPECT_EQ(operation->error(), "Request timeout");
}

TEST_F(WebTransportTest, RefusesWhatItMayNotReachBeforeAnyTraffic) {
    const std::string port = std::to_string(server->port());
    // Unmapped names and addresses outside loopback share one error, and so does "localhost."
    // because the trailing dot makes it a different name. The ftp case points at loopback, yet
    // fails on its scheme.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://no-such-host.invalid/", "Cannot resolve destination host"},
        {"https://api.example.com/v1/ping", "Cannot resolve destination host"},
        {"http://10.0.0.1:" + port + "/", "Cannot resolve destination host"},
        {"http://8.8.8.8/", "Cannot resolve destination host"},
        {"http://0.0.0.0:" + port + "/", "Cannot resolve destination host"},
        {"http://[2001:db8::1]/", "Cannot resolve destination host"},
        {"http://[::ffff:10.0.0.1]/", "Cannot resolve destination host"},
        {"http://localhost.:" + port + "/", "Cannot resolve destination host"},
        {"ftp://127.0.0.1/file", "Unsupported protocol"},
        {"file:///etc/passwd", "Unsupported protocol"},
        {"not a url", "Malformed URL"},
        {"", "Malformed URL"},
    };
    // The operations are kept and checked together, so that a single frame has to complete the
    // whole batch.
    std::vector<Operation> operations;
    for (const auto& [url, text] : cases) {
        operations.push_back(HttpRequest::Get(url).Send());
        EXPECT_FALSE(operations.back()->isDone()) << "completes in a frame, not in Send: " << url;
    }
    Step();  // refused requests complete in the next frame: no connection was tried
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_TRUE(operations[i]->isDone()) << cases[i].first;
        EXPECT_EQ(operations[i]->result(), HttpResult::ConnectionError) << cases[i].first;
        EXPECT_EQ(operations[i]->error(), cases[i].second) << cases[i].first;
        // No server answered, so there is no status and the code stays 0.
        EXPECT_EQ(operations[i]->responseCode(), 0);
    }
}

TEST_F(WebTransportTest, HostMapSendsANameToALoopbackServerUnderItsOwnName) {
    // This map belongs to the current runtime, so the reference must not be used after
    // StartRuntime below replaces it.
    auto& hosts = Engine::WebTransport::For(runtime()).hosts();
    hosts.Map("API.Dunmere.test", "127.0.0.1", server->port());
    // The URL names no port, so the mapped one leads to the test server. The Host header still
    // carries the name from the URL, in the lower case written there and not as it was mapped.
    const auto mapped = SendAndWait(HttpRequest::Get("http://api.dunmere.test/echo"));
    ASSERT_EQ(mapped->result(), HttpResult::Success) << mapped->error();
    EXPECT_EQ(LastSeen().headers.find("Host")->second, "api.dunmere.test");

    // The default localhost entry sets no port of its own, so the port in the URL is used.
    const auto named = SendAndWait(
        HttpRequest::Get("http://localhost:" + std::to_string(server->port()) + "/echo"));
    EXPECT_EQ(named->result(), HttpResult::Success) << named->error();

    EXPECT_TRUE(hosts.Unmap("api.dunmere.test"));
    const auto unmapped = SendAndWait(HttpRequest::Get("http://api.dunmere.test/echo"));
    EXPECT_EQ(unmapped->error(), "Cannot resolve destination host");

    StartRuntime();  // a new runtime starts with the default map
    const auto fresh = SendAndWait(HttpRequest::Get("http://api.dunmere.test/echo"));
    EXPECT_EQ(fresh->error(), "Cannot resolve destination host");
}

TEST_F(WebTransportTest, ReachesAnIpv6LoopbackServer) {
    // This server is local to the test and is destroyed before TearDown runs, so the test has to
    // stop the runtime itself at the end.
    TestHarness::LoopbackServer six(
        [](httplib::Server& routes) {
            routes.Get("/six", [](const httplib::Request&, httplib::Response& res) {
                res.set_content("six", "text/plain");
            });
        },
        "::1");
    // Port is not positive when ::1 could not be bound, which depends on the machine, so the test
    // is skipped instead of failing.
    if (six.port() <= 0) {
        GTEST_SKIP() << "no IPv6 loopback here";
    }
    Engine::WebTransport::For(runtime()).hosts().Map("six.dunmere.test", "::1", six.port());
    for (const std::string& url : {six.Url("/six"), std::string("http://six.dunmere.test/six")}) {
        const auto operation = SendAndWait(HttpRequest::Get(url));
        EXPECT_EQ(operation->result(), HttpResult::Success) << url << ": " << operation->error();
        EXPECT_EQ(operation->text(), "six") << url;
    }
    StopRuntime();  // close the connections before the server goes
}

TEST_F(WebTransportTest, ClosedPortCannotBeConnected) {
    // A bound socket that does not listen refuses connections, and keeps its port taken.
    const int blocker = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(blocker, 0);
    // Zero initialisation leaves the port at 0, which asks the system to pick a free one;
    // getsockname then reads back the choice in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    const auto operation =
        SendAndWait(HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    // Closed after the request has ended; closing it earlier would free the port for another
    // process that might accept the connection.
    close(blocker);
    EXPECT_EQ(operation->result(), HttpResult::ConnectionError);
    EXPECT_EQ(operation->error(), "Cannot connect to destination host");
}

TEST_F(WebTransportTest, DownloadWritesTheFileOnlyWhenTheTransferSucceeds) {
    const auto target = downloads / "video.mp4";
    auto request = HttpRequest::Get(server->Url("/file"));
    request.SetDownloadFile(target);
    const auto operation = SendAndWait(request);
    ASSERT_EQ(operation->result(), HttpResult::Success) << operation->error();
    EXPECT_EQ(operation->downloadFile(), target);
    EXPECT_EQ(operation->text(), "") << "the body went to the file";
    EXPECT_EQ(ReadFile(target), Pattern(100000));
    // Finding the target as the sole entry shows that no temporary file was left beside it.
    EXPECT_EQ(FolderEntries(downloads), std::vector<std::string>{"video.mp4"});

    // An error status leaves the earlier file as it was and no partial file behind.
    auto failing = HttpRequest::Get(server->Url("/status/404"));
    // Uses the same target on purpose: the "oops" body of the 404 must not replace the finished
    // download.
    failing.SetDownloadFile(target);
    EXPECT_EQ(SendAndWait(failing)->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(ReadFile(target), Pattern(100000));
    EXPECT_EQ(FolderEntries(downloads), std::vector<std::string>{"video.mp4"});

    auto nowhere = HttpRequest::Get(server->Url("/file"));
    // A missing parent folder is not created. The request ends as a connection error although the
    // server itself could be reached.
    nowhere.SetDownloadFile(downloads / "missing-folder" / "video.mp4");
    const auto refused = SendAndWait(nowhere);
    EXPECT_EQ(refused->result(), HttpResult::ConnectionError);
    EXPECT_EQ(refused->error(), "Cannot write the download file");
}

TEST_F(WebTransportTest, AbortEndsARequestAtOnce) {
    auto request = HttpRequest::Get(server->Url("/slow"));
    request.SetDownloadFile(downloads / "slow.bin");
    auto operation = request.Send();
    int callbacks = 0;
    operation->OnComplete([&callbacks](Engine::HttpOperation&) { ++callbacks; });
    // The gate is shut, so after three frames the request is still waiting for its reply when
    // Abort is called.
    Step(3);
    operation->Abort();
    // No frame is stepped after Abort, so both the final state and the callback must come from
    // within the call.
    EXPECT_TRUE(operation->isDone());
    EXPECT_EQ(operation->error(), "Request aborted");
    EXPECT_EQ(operation->result(), HttpResult::ConnectionError);
    EXPECT_EQ(callbacks, 1);
    // A second Abort changes nothing, and later frames must not report the ended request again.
    operation->Abort();
    Step(3);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(Engine::WebTransport::For(runtime()).pendingCount(), 0u);
    StopRuntime();  // joins the worker: the partial file is gone by now
    // Checked after the runtime has stopped, because until the worker is joined it may still be
    // removing its partial file.
    EXPECT_TRUE(FolderEntries(downloads).empty());
}

TEST_F(WebTransportTest, RuntimeShutDownAbortsWhatIsStillRunning) {
    auto request = HttpRequest::Get(server->Url("/slow"));
    request.SetDownloadFile(downloads / "slow.bin");
    const auto running = request.Send();
    // This unmapped name fails in the next frame, while the request above stays held by the gate,
    // so Shutdown meets one finished and one running operation.
    const auto refused = HttpRequest::Get("http://nowhere.test/").Send();
    std::string seenAtQuit;
    // Reads the error inside the callback, which shows that it is set before callbacks run during
    // Shutdown.
    running->OnComplete([&seenAtQuit](Engine::HttpOperation& op) { seenAtQuit = op.error(); });
    Step();
    EXPECT_TRUE(refused->isDone());

    runtime().Shutdown();
    EXPECT_TRUE(running->isDone());
    EXPECT_EQ(running->error(), "Request aborted");
    EXPECT_EQ(seenAtQuit, "Request aborted");
    EXPECT_TRUE(FolderEntries(downloads).empty());

    // After Shutdown no frame will deliver a result, so Send returns an operation that is already
    // aborted. In a live runtime even a refused request stays open until the next frame.
    const auto late = HttpRequest::Get(server->Url("/hello")).Send();
    EXPECT_TRUE(late->isDone());
    EXPECT_EQ(late->error(), "Request aborted");
    // Asking for the transport after Shutdown throws instead of creating a new one.
    EXPECT_THROW((void)Engine::WebTransport::For(runtime()), std::logic_error);

    // The operations outlive the runtime and stay readable.
    StopRuntime();
    EXPECT_EQ(running->error(), "Request aborted");
    // Aborting a finished operation must remain harmless even when its runtime is gone.
    running->Abort();
}

}  // namespace
