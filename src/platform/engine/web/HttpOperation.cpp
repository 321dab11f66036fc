/*
 * Builds the status-line text for HTTP errors and gives callers access to a finished or running
 * operation. The two header lookups read the same received list but match names differently. Abort
 * and OnComplete both branch on isDone(), which decides whether there is still something to stop
 * or to wait for.
 */
#include "platform/engine/web/HttpOperation.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/util/AsciiText.h"

namespace Engine {
namespace {

// An empty result means the code is not in the table; HttpStatus relies on that to choose its
// fallback.
std::string_view ReasonPhrase(long code) {
    switch (code) {
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 402:
            return "Payment Required";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 406:
            return "Not Acceptable";
        case 407:
            return "Proxy Authentication Required";
        case 408:
            return "Request Timeout";
        case 409:
            return "Conflict";
        case 410:
            return "Gone";
        case 411:
            return "Length Required";
        case 412:
            return "Precondition Failed";
        case 413:
            return "Payload Too Large";
        case 414:
            return "URI Too Long";
        case 415:
            return "Unsupported Media Type";
        case 416:
            return "Range Not Satisfiable";
        case 417:
            return "Expectation Failed";
        case 421:
            return "Misdirected Request";
        case 422:
            return "Unprocessable Entity";
        case 423:
            return "Locked";
        case 424:
            return "Failed Dependency";
        case 425:
            return "Too Early";
        case 426:
            return "Upgrade Required";
        case 428:
            return "Precondition Required";
        case 429:
            return "Too Many Requests";
        case 431:
            return "Request Header Fields Too Large";
        case 451:
            return "Unavailable For Legal Reasons";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        case 505:
            return "HTTP Version Not Supported";
        case 506:
            return "Variant Also Negotiates";
        case 507:
            return "Insufficient Storage";
        case 508:
            return "Loop Detected";
        case 510:
            return "Not Extended";
        case 511:
            return "Network Authentication Required";
        default:
            return {};
    }
}

}  // namespace

std::string WebErrors::HttpStatus(long code, std::string_view serverReason) {
    std::string_view reason = ReasonPhrase(code);
    // The table wins over the server's wording. For 404 with "Nope" the text is "HTTP/1.1 404 Not
    // Found"; for 599 with "Odd" it is "HTTP/1.1 599 Odd", and without a server reason "HTTP/1.1
    // 599 Unknown HTTP Error".
    if (reason.empty()) {
        reason = serverReason.empty() ? std::string_view("Unknown HTTP Error") : serverReason;
    }
    return "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason);
}

std::map<std::string, std::string> HttpOperation::GetResponseHeaders() const {
    std::map<std::string, std::string> table;
    for (const auto& [name, value] : headers_) {
        // try_emplace leaves an existing entry alone, so the first value stays in front and later
        // ones are appended in the order received. Keys compare exactly: "Vary" and "vary" give
        // two entries here, while GetResponseHeader joins them.
        auto [it, inserted] = table.try_emplace(name, value);
        if (!inserted) {
            it->second += ", " + value;
        }
    }
    return table;
}

std::optional<std::string> HttpOperation::GetResponseHeader(std::string_view name) const {
    std::optional<std::string> found;
    for (const auto& [header, value] : headers_) {
        if (AsciiEqualsIgnoringCase(header, name)) {
            // The optional, not the text, records a match, so a header with an empty value still
            // counts as found. Values "a" and "b" give "a, b".
            found = found ? *found + ", " + value : value;
        }
    }
    return found;
}

void HttpOperation::Abort() {
    if (!isDone() && abort_) {
        // The handler is moved out before it runs. A nested Abort then finds abort_ empty and does
        // nothing, and the callable stays alive until its call returns even if abort_ is changed
        // meanwhile.
        std::exchange(abort_, {})();
    }
}

void HttpOperation::OnComplete(std::function<void(HttpOperation&)> callback) {
    if (!callback) {
        return;
    }
    // Here the callback runs inside this call, so the caller must be ready for it before
    // OnComplete returns.
    if (isDone()) {
        callback(*this);
        return;
    }
    // The downcast relies on the event passing the operation it belongs to, which is this
    // HttpOperation.
    completed.Listen([callback = std::move(callback)](AsyncOperation& operation) {
        callback(static_cast<HttpOperation&>(operation));
    });
}

}  // namespace Engine
