#pragma once
// One request in flight and, once done, its reply: status code, error text, body and headers.
// A routine can wait for it (co_await operation), or a callback can be attached. It completes
// on the main thread, during a frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/AsyncOperation.h"

namespace Engine {

enum class HttpResult {
    InProgress,
    Success,
    // No reply: the host cannot be reached, the time-out passed, the request was refused or
    // aborted.
    ConnectionError,
    // A reply with an HTTP error status (400 and up).
    ProtocolError,
};

// The error texts of the web transport.
struct WebErrors {
    static constexpr std::string_view kCannotResolve = "Cannot resolve destination host";
    static constexpr std::string_view kCannotConnect = "Cannot connect to destination host";
    static constexpr std::string_view kTimeout = "Request timeout";
    static constexpr std::string_view kAborted = "Request aborted";
    static constexpr std::string_view kMalformedUrl = "Malformed URL";
    static constexpr std::string_view kUnsupportedProtocol = "Unsupported protocol";
    static constexpr std::string_view kSsl = "Unable to complete SSL connection";
    static constexpr std::string_view kWriteFile = "Cannot write the download file";
    // "HTTP/1.1 404 Not Found" and the like for an HTTP error status.
    [[nodiscard]] static std::string HttpStatus(long code, std::string_view serverReason = {});
};

using HttpHeaderList = std::vector<std::pair<std::string, std::string>>;

class HttpOperation : public AsyncOperation {
  public:
    HttpOperation(std::string method, std::string url)
        : method_(std::move(method)), url_(std::move(url)) {}

    [[nodiscard]] const std::string& method() const { return method_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] HttpResult result() const { return result_; }
    [[nodiscard]] bool isNetworkError() const { return result_ == HttpResult::ConnectionError; }
    [[nodiscard]] bool isHttpError() const { return result_ == HttpResult::ProtocolError; }
    // 0 until a reply arrived.
    [[nodiscard]] long responseCode() const { return responseCode_; }
    // The reply body (empty when it went to a download file). error() holds the error text.
    [[nodiscard]] const std::string& text() const { return body_; }
    [[nodiscard]] std::span<const std::uint8_t> bytes() const {
        return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
    }
    // The reply's headers in the order received, names as the server wrote them.
    [[nodiscard]] const HttpHeaderList& responseHeaderList() const { return headers_; }
    // The reply's headers as a table; a repeated header's values are joined by ", ".
    [[nodiscard]] std::map<std::string, std::string> GetResponseHeaders() const;
    // One header's value, the name matched whatever its letter case.
    [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const;
    // The file the body was written to; empty when the body was kept in memory.
    [[nodiscard]] const std::filesystem::path& downloadFile() const { return downloadFile_; }

    // Stops the transfer and completes at once with "Request aborted" (a partial download
    // file is removed). Nothing happens once done. Main thread only.
    void Abort();
    // Calls back once done, on the main thread; at once when already done.
    void OnComplete(std::function<void(HttpOperation&)> callback);

  private:
    friend class WebTransport;

    std::string method_;
    std::string url_;
    HttpResult result_ = HttpResult::InProgress;
    long responseCode_ = 0;
    std::string body_;
    HttpHeaderList headers_;
    std::filesystem::path downloadFile_;
    std::function<void()> abort_;
};

}  // namespace Engine
