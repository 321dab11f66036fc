#pragma once
// WebRequest: the SDK's thin layer over the engine's HTTP transport. Every call returns a promise
// at once; the transfer runs as a routine on the main-thread executor and every promise settles
// on the main thread. Replies are parsed with the SDK's JSON model: a body without "{" or "["
// resolves with null, a malformed one rejects with the parser's error (a JSONException).
//
//   WebRequest::PostRequest(url, params).Then([](const JSONNodeRef& reply) { ... });
//
// Failed transfers and HTTP error statuses reject with a WebRequestError (a std::runtime_error)
// carrying the transport's error text ("Cannot resolve destination host", "Request timeout",
// "HTTP/1.1 500 Internal Server Error", ...) and the reply's status, if any. Holds no state.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/promise/Promise.h"
#include "sdk/toolkit/JSON/JSONNode.h"
#include "sdk/toolkit/JSON/JSONObject.h"
#include "sdk/toolkit/NET/FormFile.h"
#include "sdk/toolkit/NET/WebRequestError.h"

namespace Vorlin::Tools::NET {

class WebRequest {
  public:
    using JSONNodeRef = Libs::JSON::JSONNodeRef;
    using JSONObjectRef = Libs::JSON::JSONObjectRef;
    using FormFile = Services::DevTools::Request::FormFile;
    using HeaderTable = std::map<std::string, std::string>;

    // The time-out of a post when none is given, in milliseconds.
    static constexpr int DefaultRequestTimeout = 5000;

    WebRequest() = delete;

    // Main thread only: the request is created at once. No time-out (the transport's default).
    // A network failure is also logged as an untagged line.
    [[nodiscard]] static Platform::Promise<JSONNodeRef> GetRequest(const std::string& url);

    // Posts the parameters as form fields, one per member in member order, each the member's
    // stringified text (a string without quotes, an object or array as compact JSON). Null or
    // empty parameters send "Fill" = "Empty" (added to the caller's object when one is given).
    // With a file, the form goes out as multipart data with the file part named "file"; a file
    // without bytes rejects before any traffic. requestTimeout is in milliseconds and applies in
    // whole seconds rounded up, at least one. Any thread, once the executor exists.
    [[nodiscard]] static Platform::Promise<JSONNodeRef> PostRequest(
        const std::string& url, JSONObjectRef parameters = nullptr,
        int requestTimeout = DefaultRequestTimeout, std::optional<FormFile> file = std::nullopt);

    // Plain GETs. An error or an empty body rejects (with the error text, none for a body that
    // was merely empty).
    [[nodiscard]] static Platform::Promise<std::string> DownloadTextFile(const std::string& url);
    [[nodiscard]] static Platform::Promise<HeaderTable> DownloadHeaders(const std::string& url);
    // DownloadTextFile, then the text parsed: an object resolves, an array resolves with null,
    // a text without a document rejects with "Can't parse content at url : " + url.
    [[nodiscard]] static Platform::Promise<JSONObjectRef> DownloadJSON(const std::string& url);

    // The url followed by "?" (or "&" when it already has a query longer than one character)
    // and the members as key=value pairs joined by "&", keys and values percent-encoded.
    [[nodiscard]] static std::string BuildQueryString(std::string_view url,
                                                      const JSONObjectRef& queryStrings);

    // The whole seconds the transport waits for a time-out given in milliseconds.
    [[nodiscard]] static int TimeoutSeconds(int requestTimeoutMilliseconds);
};

}  // namespace Vorlin::Tools::NET
