/*
 * Sends web requests to a test server and checks both directions: the form or multipart body that
 * arrives, and the document, text, headers or rejection the caller gets back. The fixture
 * registers a route that records the last post, a family of canned replies and a route that holds
 * its answer back. Tests first wait for a request's outcome and then take a copy of the record,
 * which is shared with the server's handlers under a mutex. The tests at the end cover query
 * strings and form files without the server.
 */
#include "sdk/toolkit/NET/WebRequest.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "WebRequestTest.h"
#include "platform/engine/graphics/Texture.h"
#include "sdk/toolkit/Extensions/ImageExtensions.h"
#include "sdk/toolkit/JSON/JSON.h"

namespace {

using NetTests::Outcome;
using Vorlin::Libs::JSON::JSON;
using Vorlin::Libs::JSON::JSONNode;
using Vorlin::Libs::JSON::JSONNodeRef;
using Vorlin::Libs::JSON::JSONObject;
using Vorlin::Libs::JSON::JSONObjectRef;
using Vorlin::Services::DevTools::Request::FormFile;
using Vorlin::Tools::NET::WebRequest;

// What the server saw of the last post to /echo.
struct Seen {
    // Grows with every recorded post, so 0 proves that none has reached the route.
    int count = 0;
    std::string body;
    httplib::Params params;
    // In a multipart post the plain form fields are found here too, next to the file.
    httplib::MultipartFormDataMap parts;
    bool multipart = false;
};

// The canned replies of /reply/<name>: status and body.
const std::map<std::string, std::pair<int, std::string>>& Replies() {
    // Built on the first call and only read afterwards, so handlers on several threads can share
    // it. "ok" is text without a document, "closing" makes the parser throw, and "fail" pairs a
    // well-formed document with an error status to show which of the two counts.
    static const std::map<std::string, std::pair<int, std::string>> replies = {
        {"json", {200, R"({"status":1,"data":{"x":2}})"}},
        {"array", {200, R"([1,"two"])"}},
        {"ok", {200, "ok"}},
        {"closing", {200, "}"}},
        {"fail", {500, R"({"status":0})"}},
        {"empty", {200, ""}},
    };
    return replies;
}

class WebRequestReplyTest : public NetTests::WebRequestTest {
  protected:
    void SetUp() override {
        WebRequestTest::SetUp();
        Serve([this](httplib::Server& routes) {
            routes.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
                // Handlers run on the server's own threads while the test reads from another.
                const std::lock_guard lock(seenMutex);
                // The count carries on from the previous record; everything else is replaced, so
                // nothing of an earlier post remains.
                seen = Seen{seen.count + 1, req.body, req.params, req.files,
                            req.is_multipart_form_data()};
                res.set_content(R"({"status":1,"data":{"got":true}})", "application/json");
            });
            const auto reply = [](const httplib::Request& req, httplib::Response& res) {
                // The first capture of the route's pattern is the name: "/reply/json" looks up
                // "json". An unknown name is answered with 404.
                const auto found = Replies().find(req.matches[1]);
                if (found == Replies().end()) {
                    res.status = 404;
                    return;
                }
                res.status = found->second.first;
                res.set_header("X-Reply", "canned");
                res.set_content(found->second.second, "text/plain");
            };
            // Both methods share one handler, so a difference between get and post results can
            // only come from the client side.
            routes.Get(R"(/reply/(\w+))", reply);
            routes.Post(R"(/reply/(\w+))", reply);
            const auto slow = [this](const httplib::Request&, httplib::Response& res) {
                // Holding the answer back lets the client's time limit run out first.
                gate.Wait();
                res.set_content("{}", "application/json");
            };
            routes.Get("/slow", slow);
            routes.Post("/slow", slow);
        });
    }

    // Returns a copy, so a test can examine it without keeping the lock.
    Seen LastSeen() {
        const std::lock_guard lock(seenMutex);
        return seen;
    }

    std::mutex seenMutex;
    Seen seen;
};

// Strings travel as they are, numbers and booleans as their text, and objects and arrays as
// compact JSON. The string with "&" and "=" would split into extra fields if it were not escaped.
TEST_F(WebRequestReplyTest, PostSendsEachMemberAsAFormFieldInMemberOrder) {
    const JSONObjectRef parameters = JSON::Parse(R"({"s":"a b&c=d","n":5,"f":2.5,"b":true,)"
                                                 R"("o":{"a":1,"b":"x"},"arr":[1,"x"]})")
                                         .As<JSONObject>();
    ASSERT_TRUE(parameters);
    const auto outcome = Await(WebRequest::PostRequest(Url("/echo"), parameters));
    ASSERT_TRUE(outcome.resolved()) << outcome.error;
    EXPECT_TRUE((*outcome.value)["data"]["got"].ToBool());

    const Seen got = LastSeen();
    EXPECT_FALSE(got.multipart);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"s", "a b&c=d"},      {"n", "5"}, {"f", "2.5"}, {"b", "true"}, {"o", R"({"a":1,"b":"x"})"},
        {"arr", R"([1,"x"])"},
    };
    // The parsed parameters are sorted by key and no longer show the sending order. It is checked
    // in the raw body instead, where each key must start no earlier than the one before it.
    std::size_t last = 0;
    for (const auto& [key, value] : expected) {
        const auto found = got.params.find(key);
        ASSERT_NE(found, got.params.end()) << key;
        EXPECT_EQ(found->second, value) << key;
        const auto at = got.body.find(key + "=");
        EXPECT_TRUE(at != std::string::npos && at >= last)
            << "order of " << key << ": " << got.body;
        last = at;
    }
    // Rules out fields beyond the expected ones.
    EXPECT_EQ(got.params.size(), expected.size());
}

// Without parameters, or with an empty object, the body is a single filler field. It is added to
// the object passed in, so a caller who reuses that object sends the filler again.
TEST_F(WebRequestReplyTest, PostNeverSendsAnEmptyForm) {
    const auto none = Await(WebRequest::PostRequest(Url("/echo")));
    ASSERT_TRUE(none.resolved()) << none.error;
    EXPECT_EQ(LastSeen().body, "Fill=Empty");

    const auto empty = JSONObject::Create();
    const auto outcome = Await(WebRequest::PostRequest(Url("/echo"), empty));
    ASSERT_TRUE(outcome.resolved()) << outcome.error;
    EXPECT_EQ(LastSeen().body, "Fill=Empty");
    EXPECT_EQ(empty->ToString(), R"({"Fill":"Empty"})") << "the caller's object gets the member";
}

TEST_F(WebRequestReplyTest, PostWithAFileSendsMultipartWithTheFilePartNamedFile) {
    // The length is given because the bytes contain a zero; without it the string would end after
    // eight of the ten.
    const std::string binary = std::string("\x89PNG\r\n\x1a\n\0\xff", 10) + "pixels";
    const auto path = data().path() / "shots" / "icon.png";
    data().Write("shots/icon.png", binary);
    // With no type given, the type is derived from the name, and the name is the last part of the
    // path.
    const FormFile fromPath(path.string(), std::nullopt);
    EXPECT_EQ(fromPath.Path(), path.string());
    EXPECT_EQ(fromPath.Name(), "icon.png");

    struct Case {
        FormFile file;
        std::string name;
        std::string type;
        std::string content;
    };
    const FormFile::ByteArray json = {'{', '}'};
    // The rows cover a file on disk and bytes in memory. An extension without a known type is sent
    // as application/octet-stream, and a type given explicitly wins over the one the extension
    // would yield.
    const std::vector<Case> cases = {
        {fromPath, "icon.png", "image/png", binary},
        {FormFile(json, "save.json", std::nullopt), "save.json", "text/json", "{}"},
        {FormFile({1, 0, 2}, "data.bin", std::nullopt), "data.bin", "application/octet-stream",
         std::string("\x01\x00\x02", 3)},
        {FormFile({7}, "bundle.assetbundle", "application/x-custom"), "bundle.assetbundle",
         "application/x-custom", "\x07"},
    };
    for (const auto& c : cases) {
        const auto parameters = JSONObject::Create();
        parameters->Add("id", 12);
        const auto outcome = Await(WebRequest::PostRequest(Url("/echo"), parameters, 5000, c.file));
        ASSERT_TRUE(outcome.resolved()) << c.name << ": " << outcome.error;
        const Seen got = LastSeen();
        // A file turns the whole form into multipart, so "id" arrives as a part as well, with the
        // number as text.
        ASSERT_TRUE(got.multipart) << c.name;
        ASSERT_EQ(got.parts.count("file"), 1U) << c.name;
        const auto& part = got.parts.find("file")->second;
        EXPECT_EQ(part.filename, c.name);
        EXPECT_EQ(part.content_type, c.type) << c.name;
        EXPECT_EQ(part.content, c.content) << c.name;
        ASSERT_EQ(got.parts.count("id"), 1U) << c.name;
        EXPECT_EQ(got.parts.find("id")->second.content, "12");
    }
}

TEST_F(WebRequestReplyTest, FileThatCannotBeReadIsRefusedBeforeAnyTraffic) {
    // Two kinds of unreadable path: one that does not exist and one that is a directory.
    for (const auto& path : {data().path() / "missing.json", data().path()}) {
        const FormFile file(path.string(), "upload.json");
        // Constructing the file does not throw; the failure shows as missing bytes, and the type
        // is still taken from the given name.
        EXPECT_FALSE(file.Bytes().has_value()) << path;
        EXPECT_EQ(file.MimeType(), "text/json");
        const auto outcome = Await(WebRequest::PostRequest(Url("/echo"), nullptr, 5000, file));
        EXPECT_FALSE(outcome.resolved());
        // The message names the upload, which differs from the name on disk.
        EXPECT_NE(outcome.error.find("upload.json"), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(LastSeen().count, 0);
}

TEST_F(WebRequestReplyTest, RepliesAreParsedOrRejectedAlikeForGetAndPost) {
    struct Case {
        std::string url;
        std::string document;  // compact text of the resolved document; "null" for none
        std::string error;     // the rejection's message when it rejects
    };
    // A successful reply without a document, whether plain text or empty, resolves to none. A
    // stray bracket rejects with the parser's message, and an error status rejects even though its
    // body is well-formed. The ".invalid" domain is reserved and never resolves.
    const std::vector<Case> cases = {
        {Url("/reply/json"), R"({"status":1,"data":{"x":2}})", ""},
        {Url("/reply/array"), R"([1,"two"])", ""},
        {Url("/reply/ok"), "null", ""},
        {Url("/reply/empty"), "null", ""},
        {Url("/reply/closing"), "", "JSON Parse: Too many closing brackets"},
        {Url("/reply/fail"), "", "HTTP/1.1 500 Internal Server Error"},
        {"http://no-such-host.invalid/reply/json", "", "Cannot resolve destination host"},
    };
    // Turned on before the calls because the last check of this test looks for a logged line.
    Vorlin::Tools::ShellLog::consoleTagEnablerObject().SetAllTags(true);
    using Call = std::function<Platform::Promise<JSONNodeRef>(const std::string&)>;
    // The lambdas give both functions one signature, with any further parameters left at their
    // defaults.
    const std::vector<std::pair<std::string, Call>> calls = {
        {"post", [](const std::string& url) { return WebRequest::PostRequest(url); }},
        {"get", [](const std::string& url) { return WebRequest::GetRequest(url); }},
    };
    for (const auto& [verb, call] : calls) {
        for (const auto& c : cases) {
            const auto outcome = Await(call(c.url));
            if (c.error.empty()) {
                ASSERT_TRUE(outcome.resolved()) << verb << " " << c.url << ": " << outcome.error;
                // Two levels are involved: the outcome holds a reference once resolved, and that
                // reference may itself be without a document.
                EXPECT_EQ(*outcome.value ? (*outcome.value)->ToString() : "null", c.document)
                    << verb << " " << c.url;
            } else {
                EXPECT_FALSE(outcome.resolved()) << verb << " " << c.url;
                EXPECT_EQ(outcome.error, c.error) << verb << " " << c.url;
            }
        }
    }
    // A failed get is also logged.
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "Cannot resolve destination host"));
}

TEST_F(WebRequestReplyTest, PostTimeOutIsInMillisecondsRoundedUpToWholeSeconds) {
    // Partial seconds round up, so 1001 gives 2, and one second is the least, even for 0 or a
    // negative value. INT_MAX must give 2147484, which adding 999 in int before dividing would
    // spoil by overflowing.
    const std::vector<std::pair<int, int>> seconds = {
        {5000, 5}, {1000, 1}, {1001, 2}, {999, 1}, {1, 1}, {0, 1}, {-3000, 1}, {INT_MAX, 2147484},
    };
    for (const auto& [milliseconds, whole] : seconds) {
        EXPECT_EQ(WebRequest::TimeoutSeconds(milliseconds), whole) << milliseconds;
    }
    EXPECT_EQ(WebRequest::DefaultRequestTimeout, 5000);

    const auto outcome = Await(WebRequest::PostRequest(Url("/slow"), nullptr, 1000));
    EXPECT_FALSE(outcome.resolved());
    EXPECT_EQ(outcome.error, "Request timeout");
}

TEST_F(WebRequestReplyTest, RequestThatNeverRunsIsRejectedInsteadOfLeftPending) {
    // Dropped from the executor's queue before its frame came.
    const auto dropped = WebRequest::PostRequest(Url("/echo"));
    // Nothing has waited for the request yet, so it is still queued. Discarding the queue must
    // settle its promise, or a caller would wait forever.
    Vorlin::Tools::Runtime::MainThreadExecutor::Reset();
    EXPECT_TRUE(dropped.IsRejected());
    // No runtime to run it.
    StopRuntime();
    const auto orphan = WebRequest::PostRequest(Url("/echo"));
    EXPECT_TRUE(orphan.IsRejected());
    for (const auto& promise : {dropped, orphan}) {
        // Rejection has been checked above; the handler only compares the message, which is the
        // same for both ways of being dropped.
        promise.Catch([](const std::exception_ptr& error) {
            EXPECT_EQ(NetTests::MessageOf(error), "Request aborted");
        });
    }
    EXPECT_EQ(LastSeen().count, 0);
}

TEST_F(WebRequestReplyTest, DownloadsTextHeadersAndDocuments) {
    const auto text = Await(WebRequest::DownloadTextFile(Url("/reply/ok")));
    ASSERT_TRUE(text.resolved()) << text.error;
    EXPECT_EQ(*text.value, "ok");

    const auto headers = Await(WebRequest::DownloadHeaders(Url("/reply/ok")));
    ASSERT_TRUE(headers.resolved()) << headers.error;
    EXPECT_EQ(headers.value->at("X-Reply"), "canned");

    Vorlin::Tools::ShellLog::consoleTagEnablerObject().SetAllTags(true);
    const auto object = Await(WebRequest::DownloadJSON(Url("/reply/json")));
    ASSERT_TRUE(object.resolved()) << object.error;
    EXPECT_EQ((*object.value)["data"]["x"].ToInt(), 2);
    // The canned "json" body is 27 characters long; the log gives the size in place of the
    // content.
    EXPECT_TRUE(log().Contains(Engine::LogType::Log, "Content : 27 bytes"));
    EXPECT_FALSE(log().Contains(Engine::LogType::Log, R"("x":2)")) << "the body is never logged";

    const auto array = Await(WebRequest::DownloadJSON(Url("/reply/array")));
    ASSERT_TRUE(array.resolved()) << array.error;
    // The array is well-formed, so the download resolves, but with an empty reference instead of
    // an object.
    EXPECT_FALSE(*array.value) << "an array is no object";

    // Stricter than GetRequest, which resolves plain text and an empty body to no document: here
    // both are rejected, each with its own message.
    const std::vector<std::pair<std::string, std::string>> failures = {
        {"/reply/ok", "Can't parse content at url : " + Url("/reply/ok")},
        {"/reply/closing", "JSON Parse: Too many closing brackets"},
        {"/reply/empty", "Empty reply body"},
        {"/reply/fail", "HTTP/1.1 500 Internal Server Error"},
    };
    for (const auto& [path, error] : failures) {
        const auto outcome = Await(WebRequest::DownloadJSON(Url(path)));
        EXPECT_FALSE(outcome.resolved()) << path;
        EXPECT_EQ(outcome.error, error) << path;
    }
    // An empty body makes the header download fail too, even with status 200.
    for (const auto& path : {"/reply/empty", "/reply/fail"}) {
        EXPECT_FALSE(Await(WebRequest::DownloadHeaders(Url(path))).resolved()) << path;
    }
}

TEST(WebRequestQueryTest, BuildQueryStringJoinsEscapedPairs) {
    const auto pairs = JSON::Parse(R"({"a":1,"b":"x"})").As<JSONObject>();
    // Keys and values are escaped byte by byte: a space becomes %20, not "+", and the two UTF-8
    // bytes of the accented letter become %C3%A9.
    const auto escaped = JSON::Parse(R"({"a b":"x&y=z","é":"1/2?"})").As<JSONObject>();
    const auto empty = JSONObject::Create();
    // The separator depends on the address: "?" if it has none yet, nothing if it ends in "?" or
    // "&", otherwise "&". It is added even when no pairs follow, and a null query counts as an
    // empty one.
    const std::vector<std::tuple<std::string, JSONObjectRef, std::string>> cases = {
        {"http://h/p", pairs, "http://h/p?a=1&b=x"},
        {"http://h/p?k=v", pairs, "http://h/p?k=v&a=1&b=x"},
        {"http://h/p?", pairs, "http://h/p?a=1&b=x"},
        {"http://h/p?k=v&", pairs, "http://h/p?k=v&a=1&b=x"},
        {"http://h/p", escaped, "http://h/p?a%20b=x%26y%3Dz&%C3%A9=1%2F2%3F"},
        {"http://h/p", empty, "http://h/p?"},
        {"http://h/p?k=v", empty, "http://h/p?k=v&"},
        {"http://h/p", JSONObjectRef(), "http://h/p?"},
    };
    for (const auto& [url, query, expected] : cases) {
        EXPECT_EQ(WebRequest::BuildQueryString(url, query), expected) << url;
    }
}

TEST(FormFileTest, TypeComesFromTheLastExtensionExactly) {
    // The text after the last dot decides, or the whole name if it has no dot, so "json" alone has
    // a type. Case matters, and "a.png.txt" is judged by "txt" and gets none.
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"a.png", "image/png"},  {"a.b.json", "text/json"},   {"x.assetbundle", "text"},
        {"json", "text/json"},   {"a.PNG", std::nullopt},     {"a.png.txt", std::nullopt},
        {"noext", std::nullopt}, {"trailing.", std::nullopt},
    };
    for (const auto& [name, type] : cases) {
        EXPECT_EQ(FormFile::MimeTypeFromName(name), type) << name;
        // The constructor must derive the same type from the name when none is given.
        EXPECT_EQ(FormFile(FormFile::ByteArray{}, name, std::nullopt).MimeType(), type) << name;
    }
    FormFile file({1}, "a.png", std::nullopt);
    // Init replaces the bytes, the name and the derived type together; nothing of the PNG may
    // remain.
    file.Init({2, 3}, "b.json", std::nullopt);
    EXPECT_EQ(file.Bytes(), (FormFile::ByteArray{2, 3}));
    EXPECT_EQ(file.MimeType(), "text/json");
    EXPECT_FALSE(file.Path().has_value());
    // A path without folders is its own name, and taking the name does not need the file to exist.
    EXPECT_EQ(FormFile("plain-name.png", std::nullopt).Name(), "plain-name.png");
}

// PNG is lossless, so the decoded pixel can be compared for equality.
TEST(FormFileTest, ATextureIsSentAsPngThatDecodesBackToItsPixels) {
    Engine::Texture2D texture(3, 2);
    texture.SetPixel(1, 1, Engine::Color(1.0F, 0.0F, 0.0F, 1.0F));
    const FormFile file(texture, "shot.png");
    // The bytes are optional and dereferenced below, so the test must stop here if they are
    // absent.
    ASSERT_TRUE(file.Bytes().has_value());
    EXPECT_EQ(file.MimeType(), "image/png");
    const auto decoded = Vorlin::Tools::Extensions::ImageExtensions::LoadTexture(*file.Bytes());
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 3);
    EXPECT_EQ(decoded->GetPixel(1, 1), texture.GetPixel(1, 1));
}

}  // namespace
