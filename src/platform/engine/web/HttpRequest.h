#pragma once
// What to send: a GET or POST to an http or https address, with request headers, a time-out
// and, optionally, a file to write the reply body to. A value: build it, then Send it.
//
//   auto request = Engine::HttpRequest::Post(url, form);
//   request.SetTimeout(30);
//   auto operation = request.Send();
//   co_await operation;  // in a routine
//   if (operation->result() != Engine::HttpResult::Success) { ... operation->error() ... }
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/web/HttpOperation.h"
#include "platform/engine/web/WebForm.h"

namespace Engine {

class HttpRequest {
  public:
    struct RawBody {
        std::string bytes;
        std::string contentType;
    };
    using Body = std::variant<std::monostate, WebForm, RawBody>;

    [[nodiscard]] static HttpRequest Get(std::string url);
    [[nodiscard]] static HttpRequest Post(std::string url, WebForm form);
    [[nodiscard]] static HttpRequest Post(std::string url, std::string body,
                                          std::string contentType);

    // Sets a header (replacing one of the same name, whatever its letter case). Throws
    // std::invalid_argument for a name that is not an HTTP token, a value holding a line
    // break or NUL, and for Content-Length and Transfer-Encoding, which the transport sets.
    void SetRequestHeader(std::string_view name, std::string_view value);
    [[nodiscard]] std::optional<std::string> GetRequestHeader(std::string_view name) const;
    [[nodiscard]] const HttpHeaderList& requestHeaders() const { return headers_; }

    // Whole seconds for the whole transfer; 0 (and anything below) means no time-out.
    void SetTimeout(int seconds) { timeout_ = seconds > 0 ? seconds : 0; }
    [[nodiscard]] int timeout() const { return timeout_; }

    // Writes the reply body to the file instead of memory. The body goes to a temporary file
    // beside it, which replaces the file only when the transfer succeeded; on an error, an HTTP
    // error status or an abort it is removed. The folder must exist.
    void SetDownloadFile(std::filesystem::path file) { downloadFile_ = std::move(file); }
    [[nodiscard]] const std::filesystem::path& downloadFile() const { return downloadFile_; }

    [[nodiscard]] const std::string& method() const { return method_; }
    [[nodiscard]] const std::string& url() const { return url_; }
    [[nodiscard]] const Body& body() const { return body_; }

    // Hands the request to the running runtime's transport (main thread only). Throws
    // std::logic_error when no runtime is running; after its shut-down the operation is
    // aborted at once.
    std::shared_ptr<HttpOperation> Send() const;

  private:
    HttpRequest(std::string method, std::string url, Body body)
        : method_(std::move(method)), url_(std::move(url)), body_(std::move(body)) {}

    std::string method_;
    std::string url_;
    Body body_;
    HttpHeaderList headers_;
    int timeout_ = 0;
    std::filesystem::path downloadFile_;
};

}  // namespace Engine
